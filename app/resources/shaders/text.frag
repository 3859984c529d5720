// Watermark glyphs from signed-distance fields: the glyph edge is the
// distance value 0.5, so any scale stays sharp.
varying vec2 v_TexCoords;
uniform sampler2D text;
uniform vec4 textColor;

void main()
{
    float a = texture(text, v_TexCoords).r;
    float alpha1 = smoothstep(0.499, 0.5, a);
    float alpha2 = smoothstep(0.49, 0.5, a);
    if (alpha2 == 0.0)
        discard;
    gl_FragColor = vec4(textColor.rgb, alpha1 + alpha2);
}
