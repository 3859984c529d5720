// Building the video shader programs from built-in resources: the GLSL
// version of the current context, the prologue that lets one source in the
// old GLSL style compile as GLSL 1.x, 3.x core and GLSL ES 3.00, and the
// program build with fixed attribute locations.
#pragma once

#include <QOpenGLShader>
#include <QString>

#include <memory>

class QOpenGLShaderProgram;

// Attribute locations shared by every program, bound before linking.
enum ShaderAttribute : int {
    PositionAttribute = 0, // a_Position, and a_vertex of the text program
    TexCoordsAttribute = 1 // a_TexCoords
};

// major * 100 + minor of the current context's GLSL, cached for the process;
// 0 (not cached) without a current context.
int GLSLVersion();
QString shaderPrologue(QOpenGLShader::ShaderType stage);
// Null when a source is missing or the program does not link.
std::unique_ptr<QOpenGLShaderProgram> createShaderProgram(const QString &vertexPath, const QString &fragmentPath);
