// Pass 2: the full-screen quad moved and scaled by the view's zoom and scroll.
attribute vec3 a_Position;
attribute vec2 a_TexCoords;
varying vec2 v_TexCoords;
uniform mat4 u_cameraMatrix;

void main()
{
    gl_Position = u_cameraMatrix * vec4(a_Position, 1.0);
    v_TexCoords = a_TexCoords;
}
