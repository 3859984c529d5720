// CCProcessInfo: the settings of one colour-compositing source (dye colour,
// brightness, gamma, contrast, registration offset, background and live
// flags), shared by the image processing page, the source list and the
// compositing engine. The GUI thread writes it, the engine's thread reads it;
// every field is guarded by the record's own mutex and signals are emitted
// only after the mutex is released.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>
#include <mutex>

class CCProcessInfo : public QObject
{
    Q_OBJECT

public:
    CCProcessInfo(bool enable, bool background, int red, int green, int blue, bool fromVideo,
                  int brightness, int gamma, int contrast, int moveX, int moveY, const QString &name,
                  bool selected, QObject *parent = nullptr);

    QString getName() const;
    // White (255, 255, 255) while the record is the background.
    void getRGB(int &red, int &green, int &blue) const;
    void getBGC(int &brightness, int &gamma, int &contrast) const;
    void getMove(int &x, int &y) const;
    bool isEnable() const;
    bool isBackground() const;
    bool isSelected() const;
    bool isFromVideo() const;
    // Marks the live-frame source; no recomposition follows.
    void setSelected(bool selected);

    // For the engine: the source must be reprocessed at the next pass.
    void setDirty();
    // Clears the flag and tells whether it was set.
    bool takeDirty();

public Q_SLOTS:
    void onSetEnable(bool enable);
    void onSetRGB(int red, int green, int blue);
    void onSetMove(int x, int y);
    void onSetBGC(int brightness, int gamma, int contrast);
    void onSetBackground(bool enable);

Q_SIGNALS:
    void processInfoChanged();
    void rgbChanged(int red, int green, int blue);
    void backgroundChanged(bool enable);

private:
    mutable std::mutex m_lock;
    bool m_enable;
    int m_red;
    int m_green;
    int m_blue;
    bool m_fromVideo;
    int m_brightness;
    int m_gamma;
    int m_contrast;
    int m_moveX;
    int m_moveY;
    bool m_dirty = true;
    QString m_name;
    bool m_background;
    bool m_selected;
};

Q_DECLARE_METATYPE(std::shared_ptr<CCProcessInfo>)
