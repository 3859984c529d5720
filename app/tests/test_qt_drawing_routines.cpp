// Qt's raster routines as an executable of ours starts them
// (app/early/QtDrawingRoutines.cpp, linked here as into the program): without
// the AVX2 ones where the processor penalises the way Qt calls them. Qt's
// GUI library is loaded and started here, as in the program: it picks its
// routines from the features it keeps. Run without QT_NO_CPU_FEATURE set.
#include <QtTest>

#include "early/QtDrawingRoutines.h"

// QtCore's own (declared in its private qsimd_p.h): the features it keeps.
extern QBasicAtomicInteger<quint64> qt_cpu_features[1];

class TestQtDrawingRoutines : public QObject
{
    Q_OBJECT

private slots:
    void routinesChosenBeforeQtStarted()
    {
        const quint64 kept = qt_cpu_features[0].loadRelaxed();
        static char noAvx2[] = "QT_NO_CPU_FEATURE=avx2";
        const quint64 all = QtDrawingRoutines::readQtFeatures(nullptr);
        const quint64 withoutAvx2 = QtDrawingRoutines::readQtFeatures(noAvx2);
        qt_cpu_features[0].storeRelaxed(kept);
        QVERIFY(kept != 0);
        if (all == withoutAvx2)
            QSKIP("this processor has no AVX2: Qt has no AVX2 routines to leave out");
        // Measured at start-up, on a processor with AVX2.
        const long long penalty = QtDrawingRoutines::mixingPenalty();
        QVERIFY(penalty >= 0);
        qInfo("SSE after AVX without the halves cleared: %lld cycles more; Qt's AVX2 routines %s", penalty,
              QtDrawingRoutines::avx2LeftOut() ? "left out" : "kept");
        // What Qt keeps also carries its mark that the features were read.
        const quint64 mark = kept & ~all;
        QCOMPARE(kept & ~mark, QtDrawingRoutines::avx2LeftOut() ? withoutAvx2 : all);
    }
};

QTEST_MAIN(TestQtDrawingRoutines)
#include "test_qt_drawing_routines.moc"
