#pragma once

#include <unordered_map>

namespace rk {

class Mesh;

/// A mesh uploaded to the GPU: vertex array, buffers and the index count.
struct GpuMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
};

/// Uploads each mesh once, on first use, and keeps it until the cache ends (GL context
/// required). Meshes must outlive the cache (the built-in primitives live for the run).
class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    const GpuMesh& Get(const Mesh& mesh);

private:
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

} // namespace rk
