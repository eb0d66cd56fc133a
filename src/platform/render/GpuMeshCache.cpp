/*
 * Uploads a mesh to GL buffers the first time it is asked for and returns the kept handles after
 * that.
 */
#include "GpuMeshCache.h"

#include "platform/render/Mesh.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace rk {

// A GL context must still be current here.
GpuMeshCache::~GpuMeshCache() {
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vertexArray);
        glDeleteBuffers(1, &gpu.vertexBuffer);
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
}

const GpuMesh& GpuMeshCache::Get(const Mesh& mesh) {
    // The key is the mesh's address; a hit does not look at its vertices again.
    if (auto it = meshes_.find(&mesh); it != meshes_.end()) return it->second;
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)), mesh.Vertices().data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indexBuffer);
    // This binding is stored in the vertex array, so it has to happen while that is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)), mesh.Indices().data(),
                 GL_STATIC_DRAW);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    // Takes its data from the buffer bound to GL_ARRAY_BUFFER at this moment; the offset is in
    // bytes within one MeshVertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // Later index buffer bindings would otherwise change this mesh's vertex array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.Indices().size());
    return meshes_.emplace(&mesh, gpu).first->second;
}

} // namespace rk
