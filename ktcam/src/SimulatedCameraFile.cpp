// Parsing of the simulated camera declarations.
#include "SimulatedCameraFile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DeviceName.h"
#include "JsonNumber.h"

namespace kt {

namespace {
using nlohmann::json;

// A number that does not fit refuses the declaration, like any other bad value.
int checkedInt(const json &v, const char *key)
{
    int n = 0;
    if (!readJsonInteger(v, &n))
        throw std::runtime_error(std::string(key) + " out of range: " + v.dump());
    return n;
}

// A missing key gives the fallback, but a key that is present goes through checkedInt, so a bad
// value is refused and not replaced by the fallback.
int intOr(const json &object, const char *key, int fallback)
{
    const auto it = object.find(key);
    return it == object.end() ? fallback : checkedInt(*it, key);
}

// Accepts an id as a JSON number or as hexadecimal text. The text is read in base 16 whatever it
// looks like, so "1448" gives 0x1448 while the bare number 1448 gives 0x05A8. A missing key throws
// from at().
uint16_t readId(const json &j, const char *key)
{
    const json &v = j.at(key);
    if (v.is_number_unsigned() || v.is_number_integer()) {
        uint16_t id = 0;
        if (!readJsonInteger(v, &id))
            throw std::runtime_error(std::string(key) + " out of range");
        return id;
    }
    const std::string s = v.get<std::string>();
    // stoul stops at the first character it can't use, so the count of characters read must equal
    // the length: "3e5g" stops after 3 and is refused. Text with no digits at all makes stoul
    // itself throw.
    size_t used = 0;
    const unsigned long n = std::stoul(s, &used, 16);
    if (used != s.size() || n > 0xFFFF)
        throw std::runtime_error(std::string(key) + " is not a 16-bit hexadecimal id: " + s);
    return static_cast<uint16_t>(n);
}

std::vector<uint8_t> readBytes(const json &list, const char *key)
{
    std::vector<uint8_t> bytes;
    for (const json &b : list) {
        // Goes through int first so that 256 or -1 is refused here and not wrapped by the cast to
        // a byte.
        const int v = checkedInt(b, key);
        if (v < 0 || v > 255)
            throw std::runtime_error(std::string(key) + " holds a value that is not a byte: " + b.dump());
        bytes.push_back(static_cast<uint8_t>(v));
    }
    return bytes;
}

// Turns an object key into a selector or block type. JSON keys are always strings, hence the
// decimal text: "13" gives 13, while "13x" and "256" throw.
int selectorOf(const std::string &text)
{
    size_t used = 0;
    const int n = std::stoi(text, &used, 10);
    if (used != text.size() || n < 0 || n > 255)
        throw std::runtime_error("not a selector: " + text);
    return n;
}

// Collects the extension-unit answers that the declaration overrides. The short keys are applied
// first and "extensionUnit" last, so a plain entry "1" replaces firmwareVersion, a word of type 14
// and sub 0 replaces modelSuffix, and a block "250" replaces support.
void readExtensionUnit(const json &c, SimulatedCamera &cam)
{
    if (c.contains("firmwareVersion"))
        cam.xuPlain[1] = checkedInt(c.at("firmwareVersion"), "firmwareVersion");
    if (c.contains("modelSuffix")) {
        const std::string suffix = c.at("modelSuffix").get<std::string>();
        // The size counts UTF-8 bytes, so a single character outside ASCII is refused too.
        if (suffix.size() > 1)
            throw std::runtime_error("modelSuffix is one character or none");
        // An empty suffix still stores a word, namely 0, which differs from leaving the key out:
        // then no override is recorded. "m" stores 109.
        cam.xuWords[{14, 0}] = suffix.empty() ? 0u : static_cast<uint8_t>(suffix[0]);
    }
    if (c.contains("support")) {
        cam.xuBlocks[250] = readBytes(c.at("support"), "support");
        // 55 bytes is what one block transfer can carry after its five header bytes.
        if (cam.xuBlocks[250].size() > 55)
            throw std::runtime_error("support holds at most 55 bytes");
    }
    if (!c.contains("extensionUnit"))
        return;
    const json &xu = c.at("extensionUnit");
    if (xu.contains("plain"))
        for (const auto &item : xu.at("plain").items())
            cam.xuPlain[selectorOf(item.key())] = checkedInt(item.value(), "plain");
    if (xu.contains("words"))
        for (const json &w : xu.at("words")) {
            const int type = checkedInt(w.at("type"), "type");
            const int sub = intOr(w, "sub", 0);
            if (type < 0 || type > 255 || sub < 0 || sub > 1)
                throw std::runtime_error("word type or sub-function out of range");
            // The pair is the map key, so a later word with the same type and sub-function
            // replaces the earlier one.
            cam.xuWords[{type, sub}] = static_cast<uint32_t>(checkedInt(w.at("value"), "value"));
        }
    if (xu.contains("blocks"))
        for (const auto &item : xu.at("blocks").items())
            cam.xuBlocks[selectorOf(item.key())] = readBytes(item.value(), "blocks");
}

// Maps a declared format name to the code kept in StreamMode. Names are matched exactly, in lower
// case; "yuy2" and "yuyv422" are two spellings of one code, and an unknown name refuses the whole
// declaration.
int formatCode(const std::string &name)
{
    if (name == "mjpeg") return 12;
    if (name == "yuy2" || name == "yuyv422") return 10;
    if (name == "nv12") return 15;
    if (name == "h264") return 13;
    throw std::runtime_error("unknown format \"" + name + "\"");
}
} // namespace

// The text goes through the same parse() as a file, so an edit here must keep to the same rules.
// The raw string ends at the first closing parenthesis followed by a quote, so that pair must not
// occur inside the JSON.
const char *SimulatedCameraFile::builtInJson()
{
    // A generic camera and a few models the program knows by product id.
    return R"({"cameras": [
  {"name": "KT Generic Camera", "vid": "3e51", "pid": "2222", "port": "1-1", "usbSpeed": 2,
   "capabilities": [
     {"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30, 15]},
     {"format": "mjpeg", "width": 1280, "height": 720, "fps": [60, 30]},
     {"format": "mjpeg", "width": 640, "height": 480, "fps": [30]},
     {"format": "yuy2", "width": 640, "height": 480, "fps": [30, 15]},
     {"format": "nv12", "width": 1280, "height": 720, "fps": [30]},
     {"format": "h264", "width": 1920, "height": 1080, "fps": [30]}]},
  {"name": "Y448 Microscope Camera", "vid": "3e51", "pid": "1448", "port": "1-2", "usbSpeed": 3,
   "bulkTransfer": true,
   "capabilities": [
     {"format": "mjpeg", "width": 3840, "height": 2160, "fps": [30, 15]},
     {"format": "mjpeg", "width": 1920, "height": 1080, "fps": [60, 30]},
     {"format": "nv12", "width": 1920, "height": 1080, "fps": [30]},
     {"format": "h264", "width": 3840, "height": 2160, "fps": [30]}]},
  {"name": "V448 Microscope Camera", "vid": "3e51", "pid": "0448", "port": "1-3", "usbSpeed": 2,
   "capabilities": [
     {"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]},
     {"format": "yuy2", "width": 1280, "height": 720, "fps": [10]}]},
  {"name": "E544 Microscope Camera", "vid": "3e51", "pid": "e544", "port": "2-1.4", "usbSpeed": 2,
   "capabilities": [
     {"format": "mjpeg", "width": 2592, "height": 1944, "fps": [15]},
     {"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]},
     {"format": "h264", "width": 1920, "height": 1080, "fps": [30]}]}
]})";
}

// Picks the text and leaves the rest to parse(). The word "default" is tested before the file
// system, so a file of that name needs a path such as "./default". error must not be null; it is
// written on failure and left as it was on success.
std::vector<SimulatedCamera> SimulatedCameraFile::load(const std::string &source, std::string *error)
{
    if (source == "default")
        return parse(builtInJson(), error);
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        *error = "cannot read " + source;
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

// Builds the list camera by camera and gives all or nothing: the first bad value throws, and the
// cameras read before it are dropped with the list. Unknown keys are ignored, so a misspelt
// optional key quietly leaves its default in place.
std::vector<SimulatedCamera> SimulatedCameraFile::parse(const std::string &text, std::string *error)
{
    std::vector<SimulatedCamera> cameras;
    try {
        const json root = json::parse(text);
        int index = 0;
        for (const json &c : root.at("cameras")) {
            SimulatedCamera cam;
            cam.vid = readId(c, "vid");
            cam.pid = readId(c, "pid");
            cam.device.name = c.at("name").get<std::string>();
            // Without a port the camera gets one from its position in the list: the first is
            // "9-1", the third "9-3". This keeps cameras with equal ids apart.
            const std::string port = c.value("port", "9-" + std::to_string(index + 1));
            cam.device.path = DeviceName::synthesise(cam.vid, cam.pid, intOr(c, "interface", 0), port, 0);
            cam.device.usbSpeed = intOr(c, "usbSpeed", 2);
            cam.device.bulkTransfer = c.value("bulkTransfer", false);
            cam.unpaced = c.value("unpaced", false);
            cam.patternPeriod = intOr(c, "patternPeriod", 0);
            cam.recordPackets = c.value("recordPackets", std::string());
            // Any text other than "422" selects the other subsampling; there is no error for an
            // unknown one.
            cam.mjpeg422 = c.value("mjpegSubsampling", std::string("422")) == "422";
            for (const json &m : c.at("capabilities")) {
                StreamMode mode;
                mode.format = formatCode(m.at("format").get<std::string>());
                mode.width = checkedInt(m.at("width"), "width");
                mode.height = checkedInt(m.at("height"), "height");
                // Odd sizes are refused for all formats alike, including those whose chroma planes
                // would not need it.
                if (mode.width <= 0 || mode.height <= 0 || mode.width % 2 || mode.height % 2)
                    throw std::runtime_error("capability size must be positive and even");
                for (const json &r : m.at("fps")) {
                    const int rate = checkedInt(r, "fps");
                    if (rate <= 0)
                        throw std::runtime_error("frame rates must be positive");
                    mode.frameRates.push_back(rate);
                }
                cam.device.modes.push_back(std::move(mode));
            }
            cam.vignetting = static_cast<float>(c.value("vignetting", 0.0));
            if (cam.vignetting < 0.0f || cam.vignetting > 1.0f)
                throw std::runtime_error("vignetting must lie in 0..1");
            cam.plainField = c.value("plainField", false);
            cam.ledLighting = c.value("ledLighting", false);
            // Without "faults" the struct's defaults stand, which means no fault at all.
            if (c.contains("faults")) {
                const json &f = c.at("faults");
                cam.failOpen = f.value("failOpen", false);
                cam.stallOpenMs = intOr(f, "stallOpenMs", 0);
                cam.corruptEvery = intOr(f, "corruptEvery", 0);
                cam.disappearAfterFrames = intOr(f, "disappearAfterFrames", 0);
            }
            if (c.contains("scene")) {
                const json &v = c.at("scene");
                SceneSettings &scene = cam.scene;
                // The mere presence of "scene" switches it on; an empty object does so too, but
                // then fails the size check below.
                scene.enabled = true;
                // Width and height fall back to 0, which the check below refuses, so both are in
                // effect required once a scene is declared.
                scene.width = intOr(v, "width", 0);
                scene.height = intOr(v, "height", 0);
                scene.seed = static_cast<uint32_t>(intOr(v, "seed", 7));
                scene.panX = intOr(v, "panX", 0);
                scene.panY = intOr(v, "panY", 0);
                scene.moveFrames = intOr(v, "moveFrames", 0);
                scene.restFrames = intOr(v, "restFrames", 0);
                scene.blurLevels = intOr(v, "blurLevels", 0);
                scene.sweepFrames = intOr(v, "sweepFrames", 0);
                if (scene.width <= 0 || scene.height <= 0 || scene.panX < 0 || scene.panY < 0 ||
                    scene.blurLevels < 0 || scene.blurLevels > 32)
                    throw std::runtime_error("scene out of range");
            }
            readExtensionUnit(c, cam);
            cameras.push_back(std::move(cam));
            ++index;
        }
    } catch (const std::exception &e) {
        *error = e.what();
        // JSON errors, failed number conversions and the throws above all derive from
        // std::exception and end here, so no parse failure leaves this function as an exception of
        // that kind.
        return {};
    }
    return cameras;
}

} // namespace kt
