// CCProcessInfo: setters compare under the lock, store, mark the record dirty
// and emit after unlocking, so a slot connected directly may read the record.
#include "Smart/CCProcessInfo.h"

// Keeps one source's settings behind a mutex and announces changes by signals. Each on... slot
// returns early when nothing changes, which spares a recomposition and stops controls that echo
// each other's values from looping. Otherwise it stores the values as given, without a range
// check, raises m_dirty and emits processInfoChanged. The engine answers by calling takeDirty and
// reading the values through the grouped getters; m_dirty starts out true, so a new record is
// processed at its first pass.
CCProcessInfo::CCProcessInfo(bool enable, bool background, int red, int green, int blue, bool fromVideo,
                             int brightness, int gamma, int contrast, int moveX, int moveY,
                             const QString &name, bool selected, QObject *parent)
    : QObject(parent)
    , m_enable(enable)
    , m_red(red)
    , m_green(green)
    , m_blue(blue)
    , m_fromVideo(fromVideo)
    , m_brightness(brightness)
    , m_gamma(gamma)
    , m_contrast(contrast)
    , m_moveX(moveX)
    , m_moveY(moveY)
    , m_name(name)
    , m_background(background)
    , m_selected(selected)
{
}

QString CCProcessInfo::getName() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_name;
}

void CCProcessInfo::getRGB(int &red, int &green, int &blue) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The stored dye is left alone, so it comes back when the background flag is dropped.
    if (m_background) {
        red = green = blue = 255;
        return;
    }
    red = m_red;
    green = m_green;
    blue = m_blue;
}

void CCProcessInfo::getBGC(int &brightness, int &gamma, int &contrast) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    brightness = m_brightness;
    gamma = m_gamma;
    contrast = m_contrast;
}

void CCProcessInfo::getMove(int &x, int &y) const
{
    // Both coordinates are copied under one lock, so a reader can't pair a new x with an old y.
    std::lock_guard<std::mutex> guard(m_lock);
    x = m_moveX;
    y = m_moveY;
}

bool CCProcessInfo::isEnable() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_enable;
}

bool CCProcessInfo::isBackground() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_background;
}

bool CCProcessInfo::isSelected() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_selected;
}

bool CCProcessInfo::isFromVideo() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_fromVideo;
}

void CCProcessInfo::setSelected(bool selected)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_selected = selected;
}

// Emits nothing: the caller has to start the pass itself, as ColorCompositor::onUpdateImage does.
void CCProcessInfo::setDirty()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_dirty = true;
}

bool CCProcessInfo::takeDirty()
{
    // Reading and clearing share one lock, so a mark set by another thread can't slip in between
    // and be wiped unseen.
    std::lock_guard<std::mutex> guard(m_lock);
    const bool was = m_dirty;
    m_dirty = false;
    return was;
}

void CCProcessInfo::onSetEnable(bool enable)
{
    {
        // The inner block ends the lock before the emit; std::mutex is not recursive, so a direct
        // slot calling a getter would block its own thread.
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_enable == enable)
            return;
        m_enable = enable;
        m_dirty = true;
    }
    emit processInfoChanged();
}

void CCProcessInfo::onSetRGB(int red, int green, int blue)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_red == red && m_green == green && m_blue == blue)
            return;
        m_red = red;
        m_green = green;
        m_blue = blue;
        m_dirty = true;
    }
    emit processInfoChanged();
    // Carries the stored dye even while the record is the background and getRGB still reports
    // white.
    emit rgbChanged(red, green, blue);
}

void CCProcessInfo::onSetMove(int x, int y)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_moveX == x && m_moveY == y)
            return;
        m_moveX = x;
        m_moveY = y;
        m_dirty = true;
    }
    emit processInfoChanged();
}

void CCProcessInfo::onSetBGC(int brightness, int gamma, int contrast)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_brightness == brightness && m_gamma == gamma && m_contrast == contrast)
            return;
        m_brightness = brightness;
        m_gamma = gamma;
        m_contrast = contrast;
        m_dirty = true;
    }
    emit processInfoChanged();
}

void CCProcessInfo::onSetBackground(bool enable)
{
    // Copies of the dye, taken under the lock for the signal that is sent after it.
    int red = 0;
    int green = 0;
    int blue = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_background == enable)
            return;
        m_background = enable;
        m_dirty = true;
        red = m_red;
        green = m_green;
        blue = m_blue;
    }
    emit processInfoChanged();
    emit backgroundChanged(enable);
    // The stored dye counts again, so listeners are told: with 0, 255, 0 stored, that is sent,
    // though getRGB gave 255, 255, 255 until now.
    if (!enable)
        emit rgbChanged(red, green, blue);
}

#include "moc_CCProcessInfo.cpp"
