// Pass 1: the full-screen quad, position passed through.
attribute vec3 a_Position;
attribute vec2 a_TexCoords;
varying vec2 v_TexCoords;

void main()
{
    gl_Position = vec4(a_Position, 1.0);
    v_TexCoords = a_TexCoords;
}
