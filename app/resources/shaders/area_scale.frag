// Pass 2, area scaling: a box filter over the footprint of the destination
// pixel, each source texel weighted by its overlap; serves shrinking and
// enlarging alike.
varying vec2 v_TexCoords;
uniform sampler2D u_Texture0;
uniform vec2 u_baseDimension;
uniform vec2 u_baseDimensionI;

#if __VERSION__ >= 130
#define FETCH_LEVEL0(c) textureLod(u_Texture0, c, 0.0)
#else
#define FETCH_LEVEL0(c) texture2D(u_Texture0, c)
#endif

// Enough for an 8x reduction on each axis.
const int MaxTaps = 64;

void main()
{
    vec2 uv = v_TexCoords;
    vec2 footprint = max(vec2(abs(dFdx(uv.x)), abs(dFdy(uv.y))), vec2(1e-7));
    vec2 rectMin = uv - footprint * 0.5;
    vec2 rectMax = uv + footprint * 0.5;
    vec2 first = floor(rectMin * u_baseDimension);
    vec2 last = max(ceil(rectMax * u_baseDimension) - 1.0, first);

    vec2 targetPos = uv / footprint;
    vec2 scale = (1.0 / footprint) / u_baseDimension;

    vec4 color = vec4(0.0);
    for (int j = 0; j < MaxTaps; ++j) {
        float ty = first.y + float(j);
        if (ty > last.y)
            break;
        float h = min(targetPos.y + 0.5, (ty + 1.0) * scale.y) - max(targetPos.y - 0.5, ty * scale.y);
        for (int i = 0; i < MaxTaps; ++i) {
            float tx = first.x + float(i);
            if (tx > last.x)
                break;
            float w = min(targetPos.x + 0.5, (tx + 1.0) * scale.x) - max(targetPos.x - 0.5, tx * scale.x);
            vec2 c = clamp(vec2(tx, ty), vec2(0.0), u_baseDimension - 1.0);
            color += max(w, 0.0) * max(h, 0.0) * FETCH_LEVEL0((c + 0.5) * u_baseDimensionI);
        }
    }
    gl_FragColor = color;
}
