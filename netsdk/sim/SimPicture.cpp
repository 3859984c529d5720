// The simulated network camera's picture controls.
#include "SimPicture.h"

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace netsim {

namespace {

// A number at path in state, or fallback when any part is missing.
double number(const json &state, std::initializer_list<const char *> path, double fallback)
{
    // The pointer steps down the tree without copying any of it. The contains() check must come
    // first, because operator[] on a const json object requires the key to exist.
    const json *at = &state;
    for (const char *key : path) {
        if (!at->is_object() || !at->contains(key))
            return fallback;
        at = &(*at)[key];
    }
    // A value of the wrong type, such as a string, counts as missing too.
    return at->is_number() ? at->get<double>() : fallback;
}

bool flag(const json &state, const char *group, const char *key)
{
    // A missing group is replaced by an empty object, so it reads as false just like a missing
    // key.
    const json &g = state.value(group, json::object());
    return g.is_object() && g.value(key, false);
}

uint8_t clampByte(double v)
{
    // Rounds to the nearest integer before limiting: 254.6 gives 255 and -3.2 gives 0. The limits
    // are long to match what lround returns, as std::clamp needs one common type.
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

bool PictureLook::neutral() const
{
    // Exact comparison of doubles works here because a control at its default gives x / x, exactly
    // 1.0, or x - x, exactly 0.0.
    return brightness == 1.0 && contrast == 1.0 && saturation == 1.0 && hueDegrees == 0.0 && uShift == 0 &&
           vShift == 0 && !flip && !mirror;
}

// Each control is read with its own default as the fallback, so a state without it leaves that
// part of the look neutral. Generations from 2 up use the second set of member names.
PictureLook pictureLookOf(const json &state, int generation)
{
    PictureLook look;
    const bool second = generation >= 2;
    // Defaults the controls are measured against.
    const double shutterDefault = second ? number(state, {"image_ability", "shuttertime", "def"}, 300)
                                         : number(state, {"default_img_meexposure", "shuttertime"}, 150);
    const double gainMax = second ? number(state, {"image_ability", "a_gain", "max"}, 48)
                                  : number(state, {"default_img_meexposure", "range", "a_gain", "max"}, 33);
    const double contrastDefault = second ? number(state, {"image_ability", "contrast", "def"}, 50)
                                          : number(state, {"default_image", "contrast"}, 50);
    const double saturationDefault = second ? number(state, {"image_ability", "saturation", "def"}, 128)
                                            : number(state, {"default_image", "saturation"}, 128);
    const double hueDefault = second ? number(state, {"image_ability", "hue", "def"}, 50)
                                     : number(state, {"default_image", "hue"}, 50);
    const double redDefault = second ? number(state, {"image_ability", "r", "def"}, 600)
                                     : number(state, {"default_img_awb", "r"}, 628);
    const double blueDefault = second ? number(state, {"image_ability", "b", "def"}, 420)
                                      : number(state, {"default_img_awb", "b"}, 421);

    const char *exposure = second ? "exposure" : "meexposure";
    // Under any other exposure type the stored time and gain are ignored and brightness stays 1.0.
    if (number(state, {exposure, "expo_type"}, 0) == 1) { // manual
        const double time = number(state, {exposure, "shuttertime"}, shutterDefault);
        const double gain = number(state, {exposure, "a_gain"}, 0);
        // Full gain doubles the brightness. With a default time of 300 and a maximum gain of 48,
        // time 600 and gain 24 give 2.0 * 1.5 = 3.0. The inner std::max calls prevent division by
        // zero.
        look.brightness = std::clamp(time / std::max(shutterDefault, 1.0) * (1.0 + gain / std::max(gainMax, 1.0)),
                                     0.05, 4.0);
    }
    const char *image = second ? "image_value" : "image";
    look.contrast = std::clamp(number(state, {image, "contrast"}, contrastDefault) / std::max(contrastDefault, 1.0),
                               0.0, 3.0);
    look.saturation = std::clamp(
        number(state, {image, "saturation"}, saturationDefault) / std::max(saturationDefault, 1.0), 0.0, 3.0);
    // The hue range (0..100 about 50) spans a full turn.
    look.hueDegrees = (number(state, {image, "hue"}, hueDefault) - hueDefault) * 3.6;

    // The second generation marks manual balance with the number 1, the first with the string
    // "manual".
    const bool manualBalance = second ? number(state, {"white_balance", "awb"}, 0) == 1
                                      : state.value("awb", json::object()).value("awb", std::string()) == "manual";
    if (manualBalance) {
        const char *wb = second ? "white_balance" : "awb";
        // Four gain steps move the chroma by one level: 700 against a default of 600 adds 25. The
        // cast drops the fraction, so a difference under 4 has no effect.
        look.vShift = static_cast<int>(std::clamp((number(state, {wb, "r"}, redDefault) - redDefault) / 4, -100.0, 100.0));
        look.uShift = static_cast<int>(std::clamp((number(state, {wb, "b"}, blueDefault) - blueDefault) / 4, -100.0, 100.0));
    }
    look.flip = flag(state, second ? "image_bool" : "mirror_flip", "flip");
    look.mirror = flag(state, second ? "image_bool" : "mirror_flip", "mirror");
    return look;
}

// Works in place on 8-bit samples, so the frame's three planes must be writable. Levels are
// changed first, then the geometry.
void applyLook(AVFrame *frame, const PictureLook &look)
{
    if (look.neutral())
        return;
    const int w = frame->width, h = frame->height;
    // Chroma sizes round up so that an odd last column or row is covered: 1079 luma rows have 540
    // chroma rows.
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    for (int y = 0; y < h; ++y) {
        uint8_t *row = frame->data[0] + static_cast<size_t>(y) * frame->linesize[0];
        // Brightness scales from black before contrast stretches about 128. Luma 100 with
        // brightness 1.5 and contrast 2.0 becomes (150 - 128) * 2 + 128 = 172.
        for (int x = 0; x < w; ++x)
            row[x] = clampByte((row[x] * look.brightness - 128.0) * look.contrast + 128.0);
    }
    const double turn = look.hueDegrees * M_PI / 180.0;
    // Saturation is folded into the rotation factors, so one pass over the chroma does both.
    const double c = std::cos(turn) * look.saturation, s = std::sin(turn) * look.saturation;
    for (int y = 0; y < ch; ++y) {
        uint8_t *u = frame->data[1] + static_cast<size_t>(y) * frame->linesize[1];
        uint8_t *v = frame->data[2] + static_cast<size_t>(y) * frame->linesize[2];
        for (int x = 0; x < cw; ++x) {
            // Both differences are taken before either sample is written, since the new v still
            // needs the old u.
            const double du = u[x] - 128.0, dv = v[x] - 128.0;
            u[x] = clampByte(128.0 + du * c - dv * s + look.uShift);
            v[x] = clampByte(128.0 + du * s + dv * c + look.vShift);
        }
    }
    if (!look.flip && !look.mirror)
        return;
    for (int p = 0; p < 3; ++p) {
        // The chroma planes must be turned along with the luma, at their own size, or colours
        // would part from their shapes.
        const int pw = p ? cw : w, ph = p ? ch : h;
        uint8_t *data = frame->data[p];
        const int stride = frame->linesize[p];
        // Only the pw picture bytes of a row are reversed; padding up to the stride stays where it
        // is.
        if (look.mirror)
            for (int y = 0; y < ph; ++y)
                std::reverse(data + static_cast<size_t>(y) * stride, data + static_cast<size_t>(y) * stride + pw);
        // Stopping at half the height keeps rows from being swapped back. With 5 rows, 0 and 4
        // then 1 and 3 change places, and row 2 stays.
        if (look.flip)
            for (int y = 0; y < ph / 2; ++y)
                std::swap_ranges(data + static_cast<size_t>(y) * stride, data + static_cast<size_t>(y) * stride + pw,
                                 data + static_cast<size_t>(ph - 1 - y) * stride);
    }
}

} // namespace netsim
