// Watermark glyph quads: (x, y) in video pixels, (u, v) into the glyph.
attribute vec4 a_vertex;
varying vec2 v_TexCoords;
uniform mat4 projection;

void main()
{
    gl_Position = projection * vec4(a_vertex.xy, 0.0, 1.0);
    v_TexCoords = a_vertex.zw;
}
