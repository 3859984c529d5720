// The panel's control binder against a camera on a thread of its own: every
// widget the form ties to a camera control sends its change once, on the
// camera's thread; the camera's answer, even one that differs from the
// request, sets every widget of the control without going back to the
// camera; and nothing goes out while the panel is quiet or has no camera. A
// value applied from elsewhere shows and goes out once, also when shown.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QMutex>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QtTest>

#include "camera/CameraMetaTypes.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/ControlBinder.h"
#include "testsupport/CameraThreadRig.h"
#include "testsupport/StubCamera.h"

namespace {

constexpr int kWaitMs = 5000;

struct Call
{
    CameraControl id;
    QVariant value;
    QThread *thread;
};

// Takes each control and answers what a device that keeps a little less
// (or refuses a switch) would report.
class AnsweringCamera : public StubCamera
{
public:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override
    {
        {
            QMutexLocker lock(&mutex);
            calls.push_back({id, value, QThread::currentThread()});
        }
        const CameraControlRow *row = cameraControlRow(id);
        emit controlChanged(id, row->type == ControlValueType::Bool ? QVariant(!value.toBool())
                                                                      : QVariant(value.toInt() - 1));
    }
    std::vector<Call> taken()
    {
        QMutexLocker lock(&mutex);
        return calls;
    }

    QMutex mutex;
    std::vector<Call> calls;
};

// The form's bound controls, one row a control: its slider or switch and
// the other widgets shown with it.
struct Bound
{
    CameraControl id;
    QWidget *mover = nullptr;
    QList<QWidget *> shown;
};

int shownValue(QWidget *w)
{
    if (auto *slider = qobject_cast<QAbstractSlider *>(w))
        return slider->value();
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        return spin->value();
    return qobject_cast<QAbstractButton *>(w)->isChecked() ? 1 : 0;
}

} // namespace

class ControlBinderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { registerCameraMetaTypes(); }
    void init();
    void cleanup();
    void everyBoundControlSendsOnceAndShowsTheAnswer();
    void deviceChangeIsShownWithoutARequest();
    void nothingGoesOutWhenQuietOrWithoutCamera();
    void appliedValueIsShownAndSentOnce();

private:
    std::vector<Bound> bound();

    std::unique_ptr<QTabWidget> m_panel;
    std::unique_ptr<CamSettingsForm> m_form;
    ControlBinder *m_binder = nullptr;
    std::unique_ptr<CameraOnThread<AnsweringCamera>> m_rig;
    QList<QMetaObject::Connection> m_connections;
};

void ControlBinderTest::init()
{
    m_panel = std::make_unique<QTabWidget>();
    m_form = std::make_unique<CamSettingsForm>();
    m_binder = new ControlBinder(m_panel.get(), m_form.get());
    // As in the panel: a section made later is bound when it is made.
    m_form->setSectionBuiltHandler([this](QWidget *) { m_binder->bindBuilt(); });
    m_form->setupUi(m_panel.get());
    m_binder->bindBuilt();
    m_rig = std::make_unique<CameraOnThread<AnsweringCamera>>(new AnsweringCamera);
    m_binder->setCamera(m_rig->cam, &m_connections);
    QCOMPARE(ControlBinder::of(m_panel.get()), m_binder);
}

void ControlBinderTest::cleanup()
{
    for (const QMetaObject::Connection &c : qAsConst(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    m_binder->setCamera(nullptr, nullptr);
    m_rig.reset();
    m_form.reset();
    m_panel.reset();
}

std::vector<Bound> ControlBinderTest::bound()
{
    std::vector<Bound> rows;
    for (const CamSettingsForm::Item &item : CamSettingsForm::items()) {
        if (item.control < 0)
            continue;
        const auto id = static_cast<CameraControl>(item.control);
        // Builds the control's section first when it is not made yet.
        QWidget *w = m_form->widget(QLatin1String(item.name));
        if (!w)
            continue;
        auto it = std::find_if(rows.begin(), rows.end(), [id](const Bound &b) { return b.id == id; });
        if (it == rows.end())
            it = rows.insert(rows.end(), Bound{id});
        if (auto *slider = qobject_cast<QAbstractSlider *>(w)) {
            slider->setRange(0, 100);
            it->mover = w;
        } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
            spin->setRange(0, 100);
        } else if (qobject_cast<QAbstractButton *>(w)) {
            it->mover = w;
        }
        it->shown << w;
    }
    return rows;
}

void ControlBinderTest::everyBoundControlSendsOnceAndShowsTheAnswer()
{
    const std::vector<Bound> rows = bound();
    QVERIFY(rows.size() >= 11);
    std::size_t expected = 0;
    for (const Bound &row : rows) {
        const QByteArray name = cameraControlRow(row.id)->name;
        QVERIFY2(row.mover, name.constData());
        QVERIFY2(ControlBinder::binds(row.id), name.constData());
        int sent = 1;
        int answer = 0;
        if (auto *slider = qobject_cast<QAbstractSlider *>(row.mover)) {
            sent = 40;
            answer = 39;
            slider->setValue(sent);
        } else {
            auto *button = qobject_cast<QAbstractButton *>(row.mover);
            button->setChecked(false);
            m_rig->sync();
            QCoreApplication::processEvents();
            expected = m_rig->cam->taken().size();
            button->setChecked(true);
        }
        ++expected;
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->cam->taken().size(), expected, kWaitMs);
        const Call call = m_rig->cam->taken().back();
        QVERIFY2(call.id == row.id, name.constData());
        QCOMPARE(call.value.toInt(), sent);
        QCOMPARE(call.thread, &m_rig->thread);
        // The answer shows on every widget of the control ...
        for (QWidget *w : row.shown)
            QTRY_COMPARE_WITH_TIMEOUT(shownValue(w), answer, kWaitMs);
        // ... and is not sent back.
        m_rig->sync();
        QCoreApplication::processEvents();
        QCOMPARE(m_rig->cam->taken().size(), expected);
    }
}

void ControlBinderTest::deviceChangeIsShownWithoutARequest()
{
    const std::vector<Bound> rows = bound();
    for (const Bound &row : rows) {
        const bool isSwitch = qobject_cast<QAbstractSlider *>(row.mover) == nullptr;
        const QVariant value = isSwitch ? QVariant(true) : QVariant(12);
        m_rig->run([cam = m_rig->cam, id = row.id, value] { emit cam->controlChanged(id, value); });
        for (QWidget *w : row.shown)
            QTRY_COMPARE_WITH_TIMEOUT(shownValue(w), isSwitch ? 1 : 12, kWaitMs);
    }
    m_rig->sync();
    QCoreApplication::processEvents();
    QCOMPARE(m_rig->cam->taken().size(), std::size_t(0));
}

void ControlBinderTest::nothingGoesOutWhenQuietOrWithoutCamera()
{
    const std::vector<Bound> rows = bound();
    auto *hue = m_form->get<QAbstractSlider>("hue_horizontalSlider");
    QVERIFY(hue);
    // A quiet panel (its own set-up) sends nothing.
    m_panel->blockSignals(true);
    hue->setValue(30);
    m_panel->blockSignals(false);
    // Nor does a panel whose camera went.
    m_binder->setCamera(nullptr, nullptr);
    hue->setValue(31);
    m_rig->sync();
    QCoreApplication::processEvents();
    QCOMPARE(m_rig->cam->taken().size(), std::size_t(0));
    // The next camera gets the next change.
    m_binder->setCamera(m_rig->cam, &m_connections);
    hue->setValue(32);
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->cam->taken().size(), std::size_t(1), kWaitMs);
    QCOMPARE(m_rig->cam->taken().front().value.toInt(), 32);

    // The camera answers one below what it was given.
    QTRY_COMPARE_WITH_TIMEOUT(hue->value(), 31, kWaitMs);

    // An answer the camera's thread sent just before the panel let the
    // camera go arrives after: it is not shown.
    m_rig->run([cam = m_rig->cam] { emit cam->controlChanged(CameraControl::Hue, 77); });
    for (const QMetaObject::Connection &c : qAsConst(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    m_binder->setCamera(nullptr, nullptr);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(hue->value(), 31);
}

void ControlBinderTest::appliedValueIsShownAndSentOnce()
{
    // A value given from elsewhere (a scheme): shown on every widget of the
    // control and sent once, also when the widgets showed it already; the
    // camera's different answer then shows without going back.
    const std::vector<Bound> rows = bound();
    QVERIFY(rows.size() >= 11);
    std::size_t expected = 0;
    for (const Bound &row : rows) {
        const QByteArray name = cameraControlRow(row.id)->name;
        const bool isSwitch = qobject_cast<QAbstractSlider *>(row.mover) == nullptr;
        int value = isSwitch ? 1 : 40;
        for (int round = 0; round < 2; ++round) {
            // The second time, the value the widgets show already.
            if (round == 1)
                value = shownValue(row.mover);
            m_binder->apply(row.id, isSwitch ? QVariant(value != 0) : QVariant(value));
            for (QWidget *w : row.shown)
                QVERIFY2(shownValue(w) == value, name.constData());
            ++expected;
            m_rig->sync();
            QCoreApplication::processEvents();
            QCOMPARE(m_rig->cam->taken().size(), expected);
            const Call call = m_rig->cam->taken().back();
            QVERIFY2(call.id == row.id, name.constData());
            QCOMPARE(call.value.toInt(), value);
            QCOMPARE(call.thread, &m_rig->thread);
            const int answer = isSwitch ? !value : value - 1;
            for (QWidget *w : row.shown)
                QTRY_COMPARE_WITH_TIMEOUT(shownValue(w), answer, kWaitMs);
            m_rig->sync();
            QCoreApplication::processEvents();
            QCOMPARE(m_rig->cam->taken().size(), expected);
        }
    }
    // Without a camera the widgets still follow; nothing goes out.
    m_binder->setCamera(nullptr, nullptr);
    m_binder->apply(CameraControl::Hue, 25);
    QCOMPARE(m_form->get<QAbstractSlider>("hue_horizontalSlider")->value(), 25);
    m_rig->sync();
    QCoreApplication::processEvents();
    QCOMPARE(m_rig->cam->taken().size(), expected);
}

QTEST_MAIN(ControlBinderTest)
#include "test_gui_control_binder.moc"
