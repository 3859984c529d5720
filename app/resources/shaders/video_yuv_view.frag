// Pass 2 straight from the I420 planes, for frames that no correction
// changes: the conversion of pass 1 folded into the scaling. The planes are
// stored top row first, so the view's unflipped coordinates are flipped here.
varying vec2 v_TexCoords;
uniform sampler2D u_Texture0;
uniform sampler2D u_Texture1;
uniform sampler2D u_Texture2;
uniform mat4 u_colorMatrix;

void main()
{
    vec2 t = vec2(v_TexCoords.x, 1.0 - v_TexCoords.y);
    vec3 yuv = vec3(texture(u_Texture0, t).r, texture(u_Texture1, t).r, texture(u_Texture2, t).r);
    gl_FragColor = vec4(clamp((u_colorMatrix * vec4(yuv, 1.0)).rgb, 0.0, 1.0), 1.0);
}
