// GraphicsView: the view of one tab's drawing scene. The picture itself is
// drawn by a child lying below the viewport (the OpenGL video view in video
// mode, a PictureRenderWidget for stills); the view keeps that child aligned
// with the scrolled and scaled scene.
#pragma once

#include <QGraphicsView>
#include <QPixmap>

class OpenGLVideoWidget;
class PictureRenderWidget;

class GraphicsView : public QGraphicsView
{
    Q_OBJECT
    // The scene's metadata readers take the displayed picture from here.
    Q_PROPERTY(QPixmap pixmap READ pixmap)

public:
    explicit GraphicsView(bool videoMode, QWidget *parent = nullptr);

    OpenGLVideoWidget *openGLVideoWidget() const { return m_openGLView; }
    PictureRenderWidget *pictureWidget() const { return m_pictureWidget; }
    QPixmap pixmap() const { return m_pixmap; }
    // Also hands the picture to the picture child of a still view.
    void setPixmap(const QPixmap &pixmap);
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }
    double fitScale() const { return m_fitScale; }
    void setFitScale(double fitScale) { m_fitScale = fitScale; }
    // The picture child (OpenGL view or picture widget).
    QWidget *pictureChild() const;
    void resizeContent(int width, int height);

Q_SIGNALS:
    void signalSendOffset();
    void sizeChanged();

public Q_SLOTS:
    void updateVideoWidgetPosition();
    void onSceneRectChanged(QRectF rect);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Wheel events belong to the video widget (zoom is the main window's).
    void wheelEvent(QWheelEvent *event) override;

private:
    OpenGLVideoWidget *m_openGLView = nullptr;
    PictureRenderWidget *m_pictureWidget = nullptr;
    QPixmap m_pixmap;
    double m_scale = 1.0;
    double m_fitScale = 1.0;
};
