// Parsing a layer document off the GUI thread and running the tab's steps
// for its shapes in time-boxed slices.
#include "view/LayerDocumentLoader.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMap>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>
#include <utility>

namespace {

// A still file's few hundred shapes build in well under a frame's time: they
// go in one go, as callers that read the scene right after expect.
std::atomic<int> SlicedFromBytes{512 * 1024};
// Short enough that input and paints get through on a loaded machine.
std::atomic<int> SliceBudgetMs{15};

} // namespace

LayerDocumentLoader::LayerDocumentLoader(QObject *parent)
    : QObject(parent)
{
}

LayerDocumentLoader::~LayerDocumentLoader()
{
    cancel();
}

void LayerDocumentLoader::releaseOffThread(Document &&document)
{
    // Each shape of a parsed document is a JSON object of its own: freeing
    // a hundred thousand held the window for a third of a second at the
    // end of a load. A worker lets them go; the document is its only holder
    // there, so they are freed on the worker whoever drops the last handle.
    if (document.shapeCount < ReleasedOffThreadFrom) {
        document = Document();
        return;
    }
    auto held = std::make_shared<Document>(std::exchange(document, Document()));
    QtConcurrent::run([held] { *held = Document(); });
}

int LayerDocumentLoader::slicedFromBytes() { return SlicedFromBytes.load(); }
int LayerDocumentLoader::sliceBudgetMs() { return SliceBudgetMs.load(); }
void LayerDocumentLoader::setSlicedFromBytes(int bytes) { SlicedFromBytes.store(std::max(0, bytes)); }
void LayerDocumentLoader::setSliceBudgetMs(int ms) { SliceBudgetMs.store(std::max(0, ms)); }

LayerDocumentLoader::Document LayerDocumentLoader::parse(const QString &text)
{
    Document document;
    if (!text.contains(QLatin1String("LayerVersion"))) {
        const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8());
        if (json.isNull() || !json.isArray()) {
            qDebug() << "Failed to parse JSON data.";
            return document;
        }
        document.usable = true;
        Layer plain;
        plain.named = false;
        for (const QJsonValue &value : json.array()) {
            if (value.isObject())
                plain.shapes.append(value.toObject());
        }
        document.shapeCount = plain.shapes.size();
        document.layers.append(plain);
        return document;
    }
    document.layered = true;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (json.isNull() || !json.isObject())
        return document;
    const QJsonObject root = json.object();
    const QJsonValue version = root.value(QStringLiteral("LayerVersion"));
    if (!version.isObject())
        return document;
    qDebug() << "VideoWidget::loadGraphics" << "Layer Version:"
             << version.toObject().value(QStringLiteral("LayerVersion")).toString();
    document.usable = true;
    const QJsonValue info = root.value(QStringLiteral("LayerInfo"));
    if (!info.isArray())
        return document;
    // Shapes go with the layer they name, in the layers' order.
    QMap<QString, QList<QJsonObject>> shapesByLayer;
    for (const QJsonValue &element : info.toArray()) {
        const QJsonObject object = element.toObject();
        if (!object.contains(QStringLiteral("type"))) {
            Layer layer;
            layer.name = object.value(QStringLiteral("Name")).toString();
            layer.show = object.value(QStringLiteral("Show")).toBool(true);
            document.layers.append(layer);
        } else {
            shapesByLayer[object.value(QStringLiteral("LayerName")).toString()].append(object);
        }
    }
    for (Layer &layer : document.layers) {
        layer.shapes = shapesByLayer.value(layer.name);
        document.shapeCount += layer.shapes.size();
    }
    return document;
}

void LayerDocumentLoader::runAtOnce(const Document &document, const Steps &steps)
{
    steps.begin(document);
    if (document.usable) {
        for (const Layer &layer : document.layers) {
            steps.enterLayer(layer);
            for (const QJsonObject &shape : layer.shapes)
                steps.buildShape(shape);
        }
    }
    steps.finish(document);
}

void LayerDocumentLoader::start(const QString &text, const Steps &steps)
{
    cancel();
    m_steps = steps;
    m_running = true;
    m_parsing = new QFutureWatcher<Document>(this);
    connect(m_parsing, &QFutureWatcherBase::finished, this, &LayerDocumentLoader::onParsed);
    // The worker holds its own copy of the text and nothing of the tab: a
    // tab closed meanwhile leaves it nothing to touch.
    m_parsing->setFuture(QtConcurrent::run([text] { return parse(text); }));
}

bool LayerDocumentLoader::cancel()
{
    const bool begun = m_running && m_begun;
    if (m_parsing) {
        m_parsing->disconnect(this);
        m_parsing->deleteLater();
        m_parsing = nullptr;
    }
    if (m_sliceTimer)
        m_sliceTimer->stop();
    m_running = false;
    m_begun = false;
    releaseOffThread(std::move(m_document));
    m_steps = Steps();
    return begun;
}

void LayerDocumentLoader::onParsed()
{
    if (!m_parsing)
        return;
    m_document = m_parsing->result();
    m_parsing->deleteLater();
    m_parsing = nullptr;
    m_layer = 0;
    m_shape = 0;
    m_done = 0;
    m_layerEntered = false;
    m_begun = true;
    m_steps.begin(m_document);
    emit progressed(0, m_document.shapeCount);
    if (!m_sliceTimer) {
        m_sliceTimer = new QTimer(this);
        m_sliceTimer->setInterval(0);
        connect(m_sliceTimer, &QTimer::timeout, this, &LayerDocumentLoader::runSlice);
    }
    m_sliceTimer->start();
}

void LayerDocumentLoader::runSlice()
{
    QElapsedTimer slice;
    slice.start();
    const qint64 budget = qint64(sliceBudgetMs()) * 1000000;
    const QList<Layer> &layers = m_document.layers;
    // One step at least per slice, so that the load always moves on.
    do {
        if (!m_document.usable || m_layer >= layers.size())
            break;
        const Layer &layer = layers.at(m_layer);
        if (!m_layerEntered) {
            m_layerEntered = true;
            m_steps.enterLayer(layer);
        } else if (m_shape < layer.shapes.size()) {
            ++m_done;
            m_steps.buildShape(layer.shapes.at(m_shape++));
        } else {
            ++m_layer;
            m_shape = 0;
            m_layerEntered = false;
        }
        if (!m_running) // cancelled by what a step set off
            return;
    } while (slice.nsecsElapsed() < budget);
    if (m_document.usable && m_layer < layers.size()) {
        emit progressed(m_done, m_document.shapeCount);
        return;
    }
    m_sliceTimer->stop();
    const Steps steps = m_steps;
    Document document = std::exchange(m_document, Document());
    m_running = false;
    m_begun = false;
    m_steps = Steps();
    steps.finish(document);
    const int count = document.shapeCount;
    releaseOffThread(std::move(document));
    emit progressed(m_done, count);
    emit finished();
}
