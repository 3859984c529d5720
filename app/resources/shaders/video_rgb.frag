// Pass 2, point and bilinear scaling: the sampler's filter does the work.
varying vec2 v_TexCoords;
uniform sampler2D u_Texture0;

void main()
{
    gl_FragColor = texture(u_Texture0, v_TexCoords);
}
