// Pass 2 straight from the I420 planes, for frames that no correction
// changes: the conversion of pass 1 folded into the scaling. The planes are
// stored top row first; the quad's texture coordinates are flipped for it.
// The colour matrix of pass 1 is written out without its zero entries (red
// takes no U, blue no V) and with the luma term shared by the three rows:
// two thirds of the arithmetic per pixel, which a software renderer feels.
// The renderer's tests hold it to that matrix.
varying vec2 v_TexCoords;
uniform sampler2D u_Texture0;
uniform sampler2D u_Texture1;
uniform sampler2D u_Texture2;

void main()
{
    float y = 1.164 * texture(u_Texture0, v_TexCoords).r;
    float u = texture(u_Texture1, v_TexCoords).r;
    float v = texture(u_Texture2, v_TexCoords).r;
    vec3 rgb = vec3(y + 1.596 * v - 0.8713, y - 0.392 * u - 0.813 * v + 0.5292, y + 2.017 * u - 1.0818);
    gl_FragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0);
}
