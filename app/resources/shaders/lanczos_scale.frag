// Pass 2, Lanczos scaling (a = 3, 6 x 6 taps) in 25 fetches: the centre pair
// of each axis merged into one bilinear fetch, the outer taps exact.
varying vec2 v_TexCoords;
uniform sampler2D u_Texture0;
uniform vec2 u_baseDimension;
uniform vec2 u_baseDimensionI;

#if __VERSION__ >= 130
#define FETCH_LEVEL0(c) textureLod(u_Texture0, c, 0.0)
#else
#define FETCH_LEVEL0(c) texture2D(u_Texture0, c)
#endif

const float PI = 3.141592654;

vec2 lanczos(vec2 x)
{
    vec2 px = PI * x;
    // 0 / 0 at the centre: the kernel's limit there is 1.
    vec2 safe = max(abs(px), vec2(1e-5));
    vec2 w = 3.0 * sin(px) * sin(px / 3.0) / (safe * safe);
    return mix(w, vec2(1.0), vec2(lessThan(abs(px), vec2(1e-5))));
}

vec4 rowSum(float y, vec2 cx0, vec2 cx1, float cm, vec2 cx4, vec2 cx5, vec2 wa, float wm, vec2 wb)
{
    return FETCH_LEVEL0(vec2(cx0.x, y)) * wa.x + FETCH_LEVEL0(vec2(cx1.x, y)) * wa.y
        + FETCH_LEVEL0(vec2(cm, y)) * wm + FETCH_LEVEL0(vec2(cx4.x, y)) * wb.x
        + FETCH_LEVEL0(vec2(cx5.x, y)) * wb.y;
}

void main()
{
    vec2 size = u_baseDimension;
    vec2 texel = u_baseDimensionI;
    vec2 pos = v_TexCoords * size;
    vec2 p2 = floor(pos - 0.5) + 0.5;
    vec2 d = p2 - pos;

    vec2 w0 = lanczos(d - 2.0);
    vec2 w1 = lanczos(d - 1.0);
    vec2 w2 = min(vec2(1.0), lanczos(d));
    vec2 w3 = lanczos(d + 1.0);
    vec2 w4 = lanczos(d + 2.0);
    vec2 w5 = lanczos(d + 3.0);
    vec2 sum = w0 + w1 + w2 + w3 + w4 + w5;
    w0 /= sum;
    w1 /= sum;
    w2 /= sum;
    w3 /= sum;
    w4 /= sum;
    w5 /= sum;

    vec2 c2 = p2 * texel;
    vec2 c1 = c2 - texel;
    vec2 c0 = c1 - texel;
    vec2 c3 = c2 + texel;
    vec2 c4 = c3 + texel;
    vec2 c5 = c4 + texel;
    vec2 wm = w2 + w3;
    vec2 cm = c2 + w3 * texel / wm;

    // Outer taps exactly on texel centres inside the picture.
    c0 = max(c0 * size, vec2(0.5)) * texel;
    c1 = max(c1 * size, vec2(0.5)) * texel;
    c4 = min(c4 * size, size - 0.5) * texel;
    c5 = min(c5 * size, size - 0.5) * texel;

    vec2 wa = vec2(w0.x, w1.x);
    vec2 wb = vec2(w4.x, w5.x);
    vec4 color = rowSum(c0.y, c0, c1, cm.x, c4, c5, wa, wm.x, wb) * w0.y
        + rowSum(c1.y, c0, c1, cm.x, c4, c5, wa, wm.x, wb) * w1.y
        + rowSum(cm.y, c0, c1, cm.x, c4, c5, wa, wm.x, wb) * wm.y
        + rowSum(c4.y, c0, c1, cm.x, c4, c5, wa, wm.x, wb) * w4.y
        + rowSum(c5.y, c0, c1, cm.x, c4, c5, wa, wm.x, wb) * w5.y;
    gl_FragColor = color;
}
