/*
 * Owns one OpenGL framebuffer with its attachments and rebuilds it when the wanted description
 * changes. Ensure makes a colour target with optional depth, as textures or as multisampled
 * renderbuffers, and EnsureShadow makes a depth-only texture set up for shadow comparison. Both
 * return early when the current objects already match, otherwise they call Destroy and start
 * again. Bind aims drawing at the target, and BlitTo copies or resolves it into another one. All
 * of it needs the GL context current, the destructor included.
 */
#include "RenderTarget.h"

#include <epoxy/gl.h>

namespace rk {

RenderTarget::~RenderTarget() { Destroy(); }

// The flag renderbuffers_ still describes the objects being freed here: texture and renderbuffer
// names are separate in GL, so the wrong delete call would leave them alive. Zeroing the names
// makes a second call harmless and makes the next Ensure build afresh.
void RenderTarget::Destroy() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (renderbuffers_) {
        if (color_) glDeleteRenderbuffers(1, &color_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
    } else {
        if (color_) glDeleteTextures(1, &color_);
        if (depth_) glDeleteTextures(1, &depth_);
    }
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool RenderTarget::Ensure(int width, int height, Format format, bool depth, int samples) {
    // A shadow target never matches here, even at the same size, because it has no colour
    // attachment.
    if (fbo_ && !shadow_ && width == width_ && height == height_ && format == format_ && depth == hasDepth_ && samples == samples_)
        return true;
    // Must come before the fields below are overwritten, since Destroy reads the old
    // renderbuffers_ to choose its delete calls and clears the size.
    Destroy();
    width_ = width;
    height_ = height;
    format_ = format;
    hasDepth_ = depth;
    samples_ = samples;
    shadow_ = false;
    // Samples above zero select renderbuffers, which can be drawn to and blitted but not sampled
    // as textures. Zero selects textures that later passes can read.
    renderbuffers_ = samples > 0;
    const GLenum internal = format == Format::Rgba16F ? GL_RGBA16F : format == Format::Rg8 ? GL_RG8 : GL_RGBA8;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (renderbuffers_) {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        if (depth) {
            glGenRenderbuffers(1, &depth_);
            glBindRenderbuffer(GL_RENDERBUFFER, depth_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        }
    } else {
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format == Format::Rg8 ? GL_RG : GL_RGBA,
                     format == Format::Rgba16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps. With just level 0 allocated the texture
        // would be incomplete, so the filter has to be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        if (depth) {
            glGenTextures(1, &depth_);
            glBindTexture(GL_TEXTURE_2D, depth_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        }
    }
    // The check looks at the bound framebuffer, so it has to run before the unbinding below.
    // Callers get framebuffer 0 back and must call Bind before drawing.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

bool RenderTarget::EnsureShadow(int size) {
    if (fbo_ && shadow_ && size == width_) return true;
    Destroy();
    width_ = height_ = size;
    shadow_ = true;
    hasDepth_ = true;
    samples_ = 0;
    renderbuffers_ = false;
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    // Sixteen bits of depth: the map spans at most a few hundred units, so a step stays a few
    // millimetres, far under the compare bias; half the memory of 24 bits stored in 32.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns the result of testing a reference depth against
    // the stored one, lit when the reference is less or equal. Together with linear filtering,
    // neighbouring results may be blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so colour drawing and reading are switched off for this
    // framebuffer.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Sets the viewport as well, since the previous target may have had another size, as the shadow
// map usually has.
void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

void RenderTarget::BlitTo(const RenderTarget& to, bool depth) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo_);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    // Depth is copied when both sides have it. A depth blit needs matching depth formats and
    // nearest filtering, which is why the blit below uses GL_NEAREST.
    if (depth && hasDepth_ && to.hasDepth_) mask |= GL_DEPTH_BUFFER_BIT;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, to.width_, to.height_, mask, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace rk
