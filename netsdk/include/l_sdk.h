/* l_sdk: the network-camera SDK layer. Discovery of network cameras, log-in
 * sessions, JSON requests and stream decoding behind sixteen C functions.
 *
 * Transport of this implementation: discovery by UDP probe and answer,
 * log-in, requests, stream and firmware upload over TCP. Every function may
 * be called from several threads; no call waits without a bound.
 *
 * Status codes (int results):
 *   0  success
 *   1  bad argument (null pointer, malformed JSON text, unknown command for
 *      log-in id 0, address outside what this layer may reach)
 *   2  no answer: the camera could not be reached, did not answer in time or
 *      closed the connection
 *   3  log-in refused by the camera (wrong user name or password)
 *   4  unknown session, decoder or upgrade job
 *   5  firmware file missing, unreadable or too large
 *   6  no decoded picture is ready yet
 *   7  decoder already exists / already bound, or not bound
 *   8  SDK not initialised / discovery not open
 *
 * No C++ exception leaves these functions: an unexpected failure inside one is
 * logged ("[l_sdk]" lines on standard error) and ends it with an error code.
 * Camera replies are read member by member with their types checked.
 *
 * Texts handed out (device list, replies) are zero-terminated and must be
 * given back with l_sdk_free; decoded pictures with l_sdk_dec_free_md_data.
 */
#ifndef L_SDK_H
#define L_SDK_H

#include <stdbool.h>
#include <stdint.h>

#if defined(L_SDK_BUILDING)
#define L_SDK_API __attribute__((visibility("default")))
#else
#define L_SDK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    L_SDK_OK = 0,
    L_SDK_E_ARG = 1,
    L_SDK_E_NO_ANSWER = 2,
    L_SDK_E_LOGIN = 3,
    L_SDK_E_NO_SUCH = 4,
    L_SDK_E_FILE = 5,
    L_SDK_E_NO_DATA = 6,
    L_SDK_E_STATE = 7,
    L_SDK_E_NOT_INIT = 8
};

/* Pixel-format code of decoded pictures: three separate planes Y, U, V of
 * 4:2:0 video ("pix_fmt" "YUV420P_SEPARATE"). */
#define L_SDK_PIX_YUV420P_SEPARATE 6

/* One decoded picture, packed: offsets 0 fmt, 4 pts, 12 w, 16 h, 20 data0,
 * 28 stride0, 32 data1, 40 stride1, 44 data2, 52 stride2, 56 handle.
 * pts is the camera's capture time in microseconds; handle is non-zero for
 * a usable picture. */
#pragma pack(push, 1)
typedef struct l_sdk_md_data {
    int32_t fmt;
    int64_t pts;
    int32_t w;
    int32_t h;
    uint8_t *data0;
    int32_t stride0;
    uint8_t *data1;
    int32_t stride1;
    uint8_t *data2;
    int32_t stride2;
    uint64_t handle;
} l_sdk_md_data;
#pragma pack(pop)

/* Start and end of the layer. The text is an optional JSON object; "" or
 * null is accepted. */
L_SDK_API int l_sdk_init(const char *config);
L_SDK_API void l_sdk_quit(void);

/* Background discovery: open, run (true starts, false stops), read the
 * current list, close. The list is a JSON array of
 * {"ip": text, "discover": {"model", "sw_ver", "hw_ver": text, "port": number}}. */
L_SDK_API int l_sdk_discover_open(const char *config);
L_SDK_API int l_sdk_discover_run(bool run);
L_SDK_API int l_sdk_discover_get_devs(char **devs);
L_SDK_API int l_sdk_discover_close(void);

/* {"cmd":"login","ip":..,"port":..,"login":{"username":..,"passwd":..}} */
L_SDK_API int l_sdk_login(int *session, const char *login);
L_SDK_API int l_sdk_logout(int session);

/* One JSON request; the reply text (when any) is written to *reply. Session
 * 0 takes only "upgrade" and "status_upgrade", which name the camera by
 * "ip" and "port". */
L_SDK_API int l_sdk_request(int session, const char *request, char **reply);
L_SDK_API void l_sdk_free(void *text);

/* Decoders: {"md_fmt": "MJPEG" | "H264", "pix_fmt": "YUV420P_SEPARATE"}. */
L_SDK_API int l_sdk_dec_open(int decoder, const char *config);
L_SDK_API int l_sdk_dec_bind(int decoder, int session, int chnn, int idx, int reserved);
L_SDK_API int l_sdk_dec_unbind(int decoder);
L_SDK_API int l_sdk_dec_close(int decoder);
/* Takes the oldest decoded picture, never waits. 6 while none is ready; 2
 * once the stream has ended (closed by the camera, or a message that broke
 * the framing) and every picture is taken: bind again. */
L_SDK_API int l_sdk_dec_get_md_data(int decoder, l_sdk_md_data **picture);
L_SDK_API int l_sdk_dec_free_md_data(l_sdk_md_data *picture);

#ifdef __cplusplus
}
#endif

#endif
