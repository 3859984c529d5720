// Pass 1: I420 planes to RGB (BT.601 limited range) with the display
// corrections in the same order as the CPU path: flat field, black balance,
// negative, histogram stretch, dye.
varying vec2 v_TexCoords;
uniform sampler2D u_Texture0;
uniform sampler2D u_Texture1;
uniform sampler2D u_Texture2;
uniform sampler2D u_ffcTexture;
uniform mat4 u_colorMatrix;
uniform vec3 u_colorRangeMin;
uniform vec3 u_colorRangeMax;
uniform bool u_negative;
uniform bool u_enableFFC;
uniform bool u_histogramEnable;
uniform bool u_dyeEnable;
uniform float u_blackBalanceR;
uniform float u_blackBalanceG;
uniform float u_blackBalanceB;
uniform float u_ffcGlobalAverageR;
uniform float u_ffcGlobalAverageG;
uniform float u_ffcGlobalAverageB;
uniform float u_histogramRLower;
uniform float u_histogramRUpper;
uniform float u_histogramGLower;
uniform float u_histogramGUpper;
uniform float u_histogramBLower;
uniform float u_histogramBUpper;
uniform float u_dyeRed;
uniform float u_dyeGreen;
uniform float u_dyeBlue;

void main()
{
    vec3 yuv = vec3(texture(u_Texture0, v_TexCoords).r, texture(u_Texture1, v_TexCoords).r,
                    texture(u_Texture2, v_TexCoords).r);
    yuv = clamp(yuv, u_colorRangeMin, u_colorRangeMax);
    vec3 color = clamp((u_colorMatrix * vec4(yuv, 1.0)).rgb, 0.0, 1.0);

    if (u_enableFFC) {
        // A black spot in the average frame must not divide by zero.
        vec3 average = clamp(texture(u_ffcTexture, v_TexCoords).rgb, 0.004, 1.0);
        color = color * (vec3(u_ffcGlobalAverageR, u_ffcGlobalAverageG, u_ffcGlobalAverageB) / average);
    }

    color = clamp(color - vec3(u_blackBalanceR, u_blackBalanceG, u_blackBalanceB), u_colorRangeMin,
                  u_colorRangeMax);

    if (u_negative)
        color = vec3(1.0) - color;

    if (u_histogramEnable) {
        vec3 lower = vec3(u_histogramRLower, u_histogramGLower, u_histogramBLower);
        vec3 range = vec3(u_histogramRUpper, u_histogramGUpper, u_histogramBUpper) - lower;
        // Equal bounds give 0, as on the CPU, instead of a division by zero.
        vec3 noRange = vec3(equal(range, vec3(0.0)));
        color = (color - lower) / (range + noRange) * (vec3(1.0) - noRange);
        color = clamp(color, u_colorRangeMin, u_colorRangeMax);
    }

    if (u_dyeEnable)
        color = clamp(color * vec3(u_dyeRed, u_dyeGreen, u_dyeBlue), u_colorRangeMin, u_colorRangeMax);

    gl_FragColor = vec4(color, 1.0);
}
