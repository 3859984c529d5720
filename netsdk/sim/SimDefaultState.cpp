// Built-in state of a simulated camera (data only).
#include "SimDefaultState.h"

namespace netsim {

// Supplies the JSON that a simulated camera starts from, as embedded texts parsed anew on each
// call, so no two cameras share a value. The texts form layers. SimNetCamera begins with the base
// state, merges the second-generation state over it where configured, and merges the
// configuration's own state last, which is where the LED and motor state arrives. A later layer
// wins over an earlier one. The top-level keys are the names the camera's command table looks up,
// so a key renamed here must be renamed there as well.
nlohmann::json defaultCameraState()
{
    // The "range" objects are only data returned to the client. set_stream does not check against
    // them: a "bitrate" of 200000 is stored although the range ends at 86000. The "default_"
    // entries are separate copies, so set_image changes "image" and leaves "default_image" as it
    // was.
    static const char *kState = R"json({
  "image": {"bright": 40, "contrast": 50, "saturation": 128, "hue": 50, "sharpness": 8,
            "focus_mode": 0, "focus_value": 100, "ezoom_value": 0},
  "meexposure": {"expo_type": 0, "a_gain": 0, "shuttertime": 150},
  "awb": {"awb": "auto", "r": 628, "gb": 256, "gr": 256, "b": 421},
  "mirror_flip": {"flip": false, "mirror": false},
  "flick": {"flick": false},
  "hdr_gamma": {"level": 1},
  "demist": {"demist": false},
  "roi": {"roi": true, "roi_mode": 0, "roi_x": 8, "roi_y": 7},
  "focus_region": {"roi": true, "roi_x": 904, "roi_y": 504, "roi_width": 112, "roi_height": 72},
  "cac": {"cac": false},
  "cac_level": {"cac_level": 2},
  "drc": {"drc": 0},
  "mode": {"mode": 0},
  "contrast_enhance": {"contrast_enhance": 0},
  "ipv4": {"dhcp": false, "ip": "192.168.1.10", "gateway": "192.168.1.1", "netmask": "255.255.255.0",
           "dns1": "192.168.1.1", "dns2": "8.8.8.8", "mac": "02:00:00:00:00:01"},
  "wireless_ipv4": {"dhcp": true, "ip": "192.168.2.10", "gateway": "192.168.2.1", "netmask": "255.255.255.0",
                    "dns1": "192.168.2.1", "dns2": "", "mac": "02:00:00:00:00:02"},
  "wireless": {"type": "ap", "net": "2.4G", "enc": "wpa2", "ap_ssid": "Camera-AP", "ap_passwd": "ap-secret",
               "sta_ssid": "", "sta_passwd": ""},
  "stream": {"fmt": "mjpeg", "wh": "1920*1080", "rc_mode": "cbr", "quality": "high", "frame_rate": 30,
             "bitrate": 86000, "i_interval": 90,
             "range": {"fmt": ["mjpeg", "h264"], "wh": ["1280*720", "1920*1080", "3840*2160"],
                       "rc_mode": ["cbr", "vbr"], "frame_rate": {"min": 1, "max": 60},
                       "bitrate": {"min": 1000, "max": 86000}}},
  "default_stream": {"fmt": "mjpeg", "wh": "1920*1080", "frame_rate": 30, "bitrate": 86000},
  "default_image": {"bright": 40, "contrast": 50, "saturation": 128, "hue": 50, "sharpness": 8,
                    "focus_value": 100, "ezoom_value": 0,
                    "range": {"bright": {"min": 0, "max": 255}, "contrast": {"min": 0, "max": 100},
                              "saturation": {"min": 0, "max": 255}, "hue": {"min": 0, "max": 100},
                              "sharpness": {"min": 0, "max": 15}, "focus_value": {"min": 0, "max": 400},
                              "ezoom_value": {"min": 0, "max": 130}}},
  "default_img_roi": {"roi_x": 8, "roi_y": 7,
                      "range": {"roi_x": {"min": 0, "max": 16}, "roi_y": {"min": 0, "max": 14},
                                "roi_big_x": {"min": 0, "max": 4}, "roi_big_y": {"min": 0, "max": 4}}},
  "default_img_meexposure": {"a_gain": 0, "shuttertime": 150,
                             "range": {"a_gain": {"min": 0, "max": 33}, "shuttertime": {"min": 1, "max": 333}}},
  "default_img_awb": {"r": 628, "gr": 256, "b": 421,
                      "range": {"r": {"min": 1, "max": 4095}, "gr": {"min": 1, "max": 4095},
                                "b": {"min": 1, "max": 4095}}},
  "default_img_hdr_gamma": {"level": 1, "range": {"level": {"min": 0, "max": 4}}},
  "default_img_drc": {"drc": 0, "range": {"drc": {"min": 0, "max": 4}}},
  "default_img_cac_level": {"cac_level": 2, "range": {"cac_level": {"min": 0, "max": 7}}},
  "default_img_contrast_enhance": {"contrast_enhance": 0, "range": {"contrast_enhance": {"min": 0, "max": 10}}},
  "default_img_exposure": {"bright": 40},
  "default_ipv4": {"dhcp": true},
  "default_wireless": {"type": "ap"},
  "default_wireless_ipv4": {"dhcp": true}
})json";
    // A syntax error in the literal is not found when compiling. It throws here, when the first
    // camera is constructed.
    return nlohmann::json::parse(kState);
}

// None of these top-level keys occurs in the base state, so the merge only adds to it and the
// first-generation commands keep their data. Values present in both generations are stored twice:
// set_image writes "contrast" into "image", and the "contrast" in "image_value" does not follow.
nlohmann::json secondGenerationState()
{
    // The current values equal the "def" of their ability, for example "r" 600 in both
    // "image_ability" and "white_balance", so a new camera stands at its defaults. Change both
    // together. Some limits differ from the first generation's: "a_gain" ends at 48 here and at 33
    // there.
    static const char *kState = R"json({
  "stream_ability": {"fmt": ["mjpeg", "h264"], "wh": ["1280*720", "1920*1080", "3840*2160"],
                     "rc_mode": ["cbr", "vbr"], "frame_rate": {"min": 1, "max": 60},
                     "bitrate": {"min": 1000, "max": 86000}},
  "pic_ability": {"wh": ["1920*1080", "3840*2160"]},
  "image_ability": {"compensation": {"min": 0, "max": 100, "def": 50},
                    "a_gain": {"min": 0, "max": 48, "def": 0},
                    "shuttertime": {"min": 1, "max": 1000, "def": 300},
                    "contrast": {"min": 0, "max": 100, "def": 50},
                    "saturation": {"min": 0, "max": 255, "def": 128},
                    "hue": {"min": 0, "max": 100, "def": 50},
                    "sharpness": {"min": 0, "max": 15, "def": 8},
                    "gamma": {"min": 0, "max": 4, "def": 1},
                    "drc": {"min": 0, "max": 10, "def": 0},
                    "r": {"min": 1, "max": 4095, "def": 600},
                    "gr": {"min": 1, "max": 4095, "def": 256},
                    "b": {"min": 1, "max": 4095, "def": 420},
                    "contrast_enhance": {"min": 0, "max": 10, "def": 0},
                    "color_temperature": {"min": 2800, "max": 10000, "def": 5000},
                    "cac_level": {"min": 0, "max": 7, "def": 2}},
  "image_value": {"contrast": 50, "saturation": 128, "hue": 50, "sharpness": 8, "gamma": 1, "drc": 0,
                  "contrast_enhance": 0, "cac_level": 2},
  "image_bool": {"flip": false, "mirror": false, "cac": false, "flick": false, "monochrome": false,
                 "enhance": false, "ldci": false},
  "exposure": {"expo_type": 0, "compensation": 50, "shuttertime": 300, "a_gain": 0},
  "exposure_region": {"enable": false, "x": 800, "y": 800, "width": 200, "height": 200},
  "white_balance": {"awb": 0, "r": 600, "gb": 256, "gr": 256, "b": 420, "color_temperature": 5000},
  "white_balance_region": {"enable": false, "x": 500, "y": 500, "width": 200, "height": 200},
  "gamma": {"mode": 0, "points": []},
  "scene_mode": {"mode": 1}
})json";
    return nlohmann::json::parse(kState);
}

// Returns the common motor and LED state, with the zoom part changed for three exact model names.
// Any other model, the empty default included, gets the common state unchanged.
nlohmann::json ledMotorCameraState(const std::string &model)
{
    // "led_info" holds one entry for each of the four parts in "part_number", with indexes 0 to 3.
    // A merge patch replaces arrays whole, so a camera file that changes one LED has to list all
    // four entries, or the others disappear.
    static const char *kState = R"json({
  "motor_ability": {"focus_value": {"min": 0, "max": 1000, "def": 500},
                    "focus_speed": {"min": 1, "max": 10, "def": 5},
                    "roi_x": {"min": 0, "max": 16, "def": 8}, "roi_y": {"min": 0, "max": 14, "def": 7},
                    "ezoom_value": {"min": 0, "max": 40, "def": 0},
                    "dzoom_value": {"min": 0, "max": 20, "def": 0},
                    "ezoom_speed": {"min": 1, "max": 8, "def": 4}},
  "focus": {"focus_mode": 0, "focus_value": 500, "focus_speed": 5},
  "focus_state": {"focusing": false},
  "zoom": {"ezoom_value": 0, "dzoom_value": 0, "ezoom_speed": 4},
  "led_ability": {"part_number": 4, "level": {"min": 0, "max": 100, "def": 50}},
  "led": {"led_info": [{"index": 0, "level": 50, "enable": 1}, {"index": 1, "level": 50, "enable": 1},
                       {"index": 2, "level": 50, "enable": 1}, {"index": 3, "level": 50, "enable": 1}]},
  "tof": {"distance": 120}
})json";
    // Holds only the members that differ, since it is applied as a patch. "ezoom_value" goes from
    // a maximum of 40 to 150 and its position from 0 to 150, while "ezoom_speed" stays 4 and the
    // focus ranges remain.
    static const char *kV848Lens = R"json({
  "motor_ability": {"ezoom_value": {"min": 0, "max": 150, "def": 0},
                    "dzoom_value": {"min": 0, "max": 100, "def": 0}},
  "zoom": {"ezoom_value": 150, "dzoom_value": 50}
})json";
    nlohmann::json state = nlohmann::json::parse(kState);
    if (model == "V848_IPC" || model == "V488_IPC" || model == "V482_IPC")
        state.merge_patch(nlohmann::json::parse(kV848Lens));
    return state;
}

} // namespace netsim
