// Built-in state of a simulated camera (data only).
#include "SimDefaultState.h"

namespace netsim {

nlohmann::json defaultCameraState()
{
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
    return nlohmann::json::parse(kState);
}

} // namespace netsim
