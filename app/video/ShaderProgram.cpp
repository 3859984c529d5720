// Shader prologue and program building.
#include "video/ShaderProgram.h"

#include <QDebug>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// Builds shader programs by putting a generated prologue in front of each source.
// createShaderProgram reads both sources, shaderPrologue chooses the text for each stage, and
// GLSLVersion supplies the version it depends on. A current context is needed throughout. The
// version is detected once and kept here for all threads, with -1 meaning not yet detected.
std::atomic<int> cachedGlslVersion{-1};

bool currentContextIsEs()
{
    const QOpenGLContext *context = QOpenGLContext::currentContext();
    return context && context->isOpenGLES();
}

bool readSource(const QString &path, QByteArray &source)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    source = file.readAll();
    return true;
}

} // namespace

int GLSLVersion()
{
    const int cached = cachedGlslVersion.load();
    if (cached >= 0)
        return cached;
    // Returns before the store, so a call made too early does not fix a wrong version for later
    // calls.
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context) {
        qWarning("%s: current context is null", "GLSLVersion");
        return 0;
    }
    const char *text = reinterpret_cast<const char *>(context->functions()->glGetString(GL_SHADING_LANGUAGE_VERSION));
    // OpenGL ES puts this prefix before the number; it is skipped so that both kinds of string
    // start with the digits.
    static const char EsPrefix[] = "OpenGL ES GLSL ES ";
    if (text && std::strncmp(text, EsPrefix, sizeof EsPrefix - 1) == 0)
        text += sizeof EsPrefix - 1;
    int major = 0, minor = 0;
    // "3.30" gives 3 * 100 + 30 = 330 and "3.00" gives 300. An unreadable string leaves 110, which
    // is cached as well.
    int version = 110;
    if (text && std::sscanf(text, "%d.%d", &major, &minor) == 2)
        version = major * 100 + minor;
    else
        qWarning("Failed to detect glsl version using GL_SHADING_LANGUAGE_VERSION!");
    cachedGlslVersion.store(version);
    qDebug("GLSL Version: %d", version);
    return version;
}

QString shaderPrologue(QOpenGLShader::ShaderType stage)
{
    // The #version directive has to come before everything but comments and white space, so the
    // prologue starts with it and the sources must not carry their own.
    const int version = GLSLVersion();
    QString prologue = QStringLiteral("#version %1%2\n").arg(version).arg(currentContextIsEs() ? " es" : "");
    prologue += QStringLiteral("#ifdef GL_ES \nprecision mediump int;\nprecision mediump float;\n#endif\n");
    // The macros let a fragment source call either texture or texture2D, whichever the version
    // offers.
    const bool fragment = stage == QOpenGLShader::Fragment;
    if (fragment)
        prologue += QStringLiteral("#if __VERSION__ < 130\n#define texture texture2D\n#else\n#define texture2D texture\n"
                                   "#endif // < 130\n");
    // From 130 on the old keywords are mapped to in and out. The gl_FragColor macro also applies
    // to the declaration after it, which therefore declares out_color.
    if (version >= 130) {
        if (fragment)
            prologue += QStringLiteral("#define varying in\n#define gl_FragColor out_color\nout vec4 gl_FragColor;\n");
        else
            prologue += QStringLiteral("#define attribute in\n#define varying out\n");
    }
    return prologue;
}

std::unique_ptr<QOpenGLShaderProgram> createShaderProgram(const QString &vertexPath, const QString &fragmentPath)
{
    QByteArray vertexSource, fragmentSource;
    if (!readSource(vertexPath, vertexSource)) {
        qDebug("Open vertex source file failed");
        return nullptr;
    }
    if (!readSource(fragmentPath, fragmentSource)) {
        qDebug("Open fragrament source file failed");
        return nullptr;
    }
    auto program = std::make_unique<QOpenGLShaderProgram>();
    const QByteArray vertex = shaderPrologue(QOpenGLShader::Vertex).toUtf8() + vertexSource;
    const QByteArray fragment = shaderPrologue(QOpenGLShader::Fragment).toUtf8() + fragmentSource;
    program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex);
    program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment);
    // Locations take effect only at linking, so they are set before it. Names a program does not
    // use are ignored, so a_Position and a_vertex can share one location.
    program->bindAttributeLocation("a_Position", PositionAttribute);
    program->bindAttributeLocation("a_TexCoords", TexCoordsAttribute);
    program->bindAttributeLocation("a_vertex", PositionAttribute);
    if (!program->link()) {
        qDebug("Shader program compile failed");
        return nullptr;
    }
    return program;
}
