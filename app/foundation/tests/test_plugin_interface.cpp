// The plug-in interface's meta-object code is in the program's process once:
// in the core library, never again in an executable that links it (a second
// IPlugin::staticMetaObject is an ODR violation that AddressSanitizer stops
// every such executable for).
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <dlfcn.h>

#include "IPlugin.h"

namespace {

const QByteArray MetaObjectSymbol = "_ZN7IPlugin16staticMetaObjectE";

// Whether the file's symbol table defines the symbol.
bool defines(const QString &file, const QByteArray &symbol, QString *error)
{
    const QString nm = QStandardPaths::findExecutable("nm");
    if (nm.isEmpty()) {
        *error = "nm not found";
        return false;
    }
    QProcess process;
    process.start(nm, {"--defined-only", file});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error = "nm failed on " + file + ": " + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines)
        if (line.endsWith(" " + symbol))
            return true;
    return false;
}

} // namespace

class PluginInterfaceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void metaObjectIsDefinedOnceInTheCoreLibrary()
    {
        // The meta-object this executable uses is the core library's.
        Dl_info info{};
        QVERIFY(dladdr(&IPlugin::staticMetaObject, &info));
        const QString core = QString::fromLocal8Bit(info.dli_fname);
        QVERIFY2(core.endsWith("/liborvant_core.so"), qPrintable(core));
        QCOMPARE(QString::fromLatin1(IPlugin::staticMetaObject.className()), QString("IPlugin"));

        QString error;
        QVERIFY(defines(core, MetaObjectSymbol, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString &executable : {QCoreApplication::applicationFilePath(), QString::fromUtf8(ORVANT_BIN)}) {
            QVERIFY2(!defines(executable, MetaObjectSymbol, &error), qPrintable(executable));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
    }
};

QTEST_GUILESS_MAIN(PluginInterfaceTest)
#include "test_plugin_interface.moc"
