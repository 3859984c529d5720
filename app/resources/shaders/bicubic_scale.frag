// Pass 2, bicubic scaling: cubic convolution (a = -0.75) in 9 fetches, the
// two middle taps of each axis merged into one bilinear fetch.
varying vec2 v_TexCoords;
uniform sampler2D u_Texture0;
uniform vec2 u_baseDimension;
uniform vec2 u_baseDimensionI;

#if __VERSION__ >= 130
#define FETCH_LEVEL0(c) textureLod(u_Texture0, c, 0.0)
#else
#define FETCH_LEVEL0(c) texture2D(u_Texture0, c)
#endif

// The texel whose centre is at pos (in texels), fetched exactly.
vec4 texelAt(vec2 pos)
{
    return FETCH_LEVEL0(pos * u_baseDimensionI);
}

void main()
{
    vec2 pos = v_TexCoords * u_baseDimension;
    vec2 p1 = floor(pos - 0.5) + 0.5;
    vec2 f = pos - p1;

    vec2 w0 = ((-0.75 * f + 1.5) * f - 0.75) * f;
    vec2 w1 = (1.25 * f - 2.25) * f * f + 1.0;
    vec2 w2 = ((-1.25 * f + 1.5) * f + 0.75) * f;
    vec2 w3 = (0.75 * f - 0.75) * f * f;

    vec2 texel = u_baseDimensionI;
    vec2 c1 = p1 * texel;
    vec2 c0 = c1 - texel;
    vec2 c2 = c1 + texel;
    vec2 c3 = c2 + texel;
    vec2 s = w1 + w2;
    vec2 cm = c1 + w2 * texel / s;

    vec2 e0 = max(c0 * u_baseDimension, vec2(0.5));
    vec2 e3 = min(c3 * u_baseDimension, u_baseDimension - 0.5);

    vec4 top = texelAt(vec2(e0.x, e0.y)) * w0.x + FETCH_LEVEL0(vec2(cm.x, c0.y)) * s.x
        + texelAt(vec2(e3.x, e0.y)) * w3.x;
    vec4 middle = FETCH_LEVEL0(vec2(c0.x, cm.y)) * w0.x + FETCH_LEVEL0(cm) * s.x
        + FETCH_LEVEL0(vec2(c3.x, cm.y)) * w3.x;
    vec4 bottom = texelAt(vec2(e0.x, e3.y)) * w0.x + FETCH_LEVEL0(vec2(cm.x, c3.y)) * s.x
        + texelAt(vec2(e3.x, e3.y)) * w3.x;

    gl_FragColor = top * w0.y + middle * s.y + bottom * w3.y;
}
