// Bringing a layer document's shapes into a tab without holding the GUI
// thread: the text is parsed on a worker thread into plain values, then the
// tab builds the shapes on the GUI thread in slices of a few milliseconds,
// the event loop running between them. A small document goes in one go
// through the same steps.
#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

template <typename T>
class QFutureWatcher;
class QTimer;

class LayerDocumentLoader : public QObject
{
    Q_OBJECT
public:
    // One layer of a layer document with its shape objects (the unnamed
    // layer of a plain array: its shapes go to the current layer).
    struct Layer
    {
        QString name;
        bool named = true;
        bool show = true;
        QList<QJsonObject> shapes;
    };
    // A parsed document: a layered one (with its version object) or a plain
    // array of shape objects, which goes into one unnamed layer.
    struct Document
    {
        bool layered = false;
        bool usable = false;
        QList<Layer> layers;
        int shapeCount = 0;
    };
    // What the tab does with a document, step by step.
    struct Steps
    {
        std::function<void(const Document &)> begin;
        std::function<void(const Layer &)> enterLayer;
        std::function<void(const QJsonObject &)> buildShape;
        std::function<void(const Document &)> finish;
    };

    explicit LayerDocumentLoader(QObject *parent = nullptr);
    ~LayerDocumentLoader() override;

    // Reads a document without touching anything else; safe on any thread.
    static Document parse(const QString &text);

    // All steps at once, on the calling thread.
    static void runAtOnce(const Document &document, const Steps &steps);
    // Parses on a worker thread, then runs the steps in slices; finished()
    // follows the last one. A load still running is cancelled first.
    void start(const QString &text, const Steps &steps);
    // Stops a running load where it is: the steps already run stay done, no
    // finish step runs. True when the begin step had run (the caller closes
    // what it opened).
    bool cancel();
    bool isRunning() const { return m_running; }

    // Documents from this many bytes up are loaded in slices by the tab.
    static int slicedFromBytes();
    // The longest a slice runs before the event loop gets its turn.
    static int sliceBudgetMs();
    // Test hooks: a small document sliced, a short slice.
    static void setSlicedFromBytes(int bytes);
    static void setSliceBudgetMs(int ms);

signals:
    // Shapes built so far of the document's total (the first with 0 once
    // parsed).
    void progressed(int done, int total);
    void finished();

private:
    // Documents of this many shapes or more are freed on a worker.
    static constexpr int ReleasedOffThreadFrom = 1000;
    static void releaseOffThread(Document &&document);

    void onParsed();
    void runSlice();

    Steps m_steps;
    Document m_document;
    QFutureWatcher<Document> *m_parsing = nullptr;
    QTimer *m_sliceTimer = nullptr;
    bool m_running = false;
    bool m_begun = false;
    int m_layer = 0;
    int m_shape = 0;
    int m_done = 0;
    bool m_layerEntered = false;
};
