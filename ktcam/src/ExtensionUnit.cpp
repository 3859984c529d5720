// Raw extension-unit transfers with their log lines.
#include "ExtensionUnit.h"

#include "Logger.h"
#include "ktcam.h"

namespace kt {

// Passes transfers and range queries for one selector at a time to a borrowed DeviceControls and
// turns its true or false into KTCAM_OK or KTCAM_FAILED. Bad arguments are refused first, without
// a log line; after that failures are logged as warnings and successes at debug level. The
// controls pointer is used unchecked, so it must not be null.
ExtensionUnit::ExtensionUnit(DeviceControls *controls) : m_controls(controls) {}

int ExtensionUnit::get(int selector, void *data, int length)
{
    static const char *name = "ktcam_control_ext_get_win";
    if (!data || length <= 0)
        return KTCAM_FAILED;
    if (!m_controls->xuGet(selector, static_cast<uint8_t *>(data), length)) {
        KT_WARN("{} failed, xuid={}", name, selector);
        return KTCAM_FAILED;
    }
    KT_DEBUG("{} success, xuid={}", name, selector);
    return KTCAM_OK;
}

int ExtensionUnit::set(int selector, const void *data, int length)
{
    static const char *name = "ktcam_control_ext_set_win";
    if (!data || length <= 0)
        return KTCAM_FAILED;
    if (!m_controls->xuSet(selector, static_cast<const uint8_t *>(data), length)) {
        KT_WARN("{} failed, xuid={}", name, selector);
        return KTCAM_FAILED;
    }
    KT_DEBUG("{} success, xuid={}", name, selector);
    return KTCAM_OK;
}

int ExtensionUnit::getRange(int selector, int *min, int *max, int *step, int *def)
{
    static const char *name = "ktcam_control_ext_get_range_win";
    if (!min || !max || !step || !def)
        return KTCAM_FAILED;
    XuRange range;
    if (!m_controls->xuRange(selector, &range)) {
        KT_WARN("{} failed, xuid {}", name, selector);
        return KTCAM_FAILED;
    }
    // The call succeeds even when neither flag is set, so a caller must give its outputs sensible
    // values beforehand, as getLedInfo does with zeros.
    if (range.hasRange) {
        *min = range.min;
        *max = range.max;
        *step = range.step;
    }
    if (range.hasDefault)
        *def = range.def;
    KT_DEBUG("{} success, xuid={}", name, selector);
    return KTCAM_OK;
}

} // namespace kt
