#include "platform/Shaders.h"

namespace platform::shaders {

std::string Header(bool gles) {
    return gles ? "#version 300 es\n" : "#version 330 core\n";
}

const char* kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uBoundsMin;
uniform vec3 uBoundsMax;
// Four varyings where six would do: a software rasteriser stores every varying of every
// binned triangle until the frame is drawn, and a large level bins tens of thousands. The
// per-instance values ride along as constants across the triangle.
out vec4 vWorldHeight;   // world position, height in the body (0 bottom, 1 top)
out vec4 vNormalGlow;    // normal, emission
out vec4 vUVLayerUnlit;  // uv, array layer (< 0 none), unlit flag
out vec4 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // Inverse-transpose of a rotation × scale without the inverse: divide by the squared scales.
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vec3 extent = max(uBoundsMax - uBoundsMin, vec3(1e-6));
    vWorldHeight = vec4(w.xyz, clamp((aPos.y - uBoundsMin.y) / extent.y, 0.0, 1.0));
    vNormalGlow = vec4(mat3(m) * (aNormal / max(s2, vec3(1e-12))), iParams.y);
    vUVLayerUnlit = vec4(aUV, iParams.x, iParams.z);
    vColor = iColor;
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFragment = R"(
precision highp float;
precision mediump sampler2DArray;
uniform sampler2DArray uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uTwoSided;
in vec4 vWorldHeight;
in vec4 vNormalGlow;
in vec4 vUVLayerUnlit;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 vWorld = vWorldHeight.xyz;
    float vHeight = vWorldHeight.w;
    vec4 base = vColor;
    // The layer is the same at every corner; rounding keeps it whole after interpolation.
    float layer = floor(vUVLayerUnlit.z + 0.5);
    if (layer >= 0.0) base *= texture(uTex, vec3(vUVLayerUnlit.xy, layer));
    vec3 toCam = uCamPos - vWorld;
    float dist = length(toCam);
    vec3 v = toCam / max(dist, 1e-5);
    vec3 rgb = base.rgb;
    if (vUVLayerUnlit.w < 0.5) {
        vec3 n = normalize(vNormalGlow.xyz);
        if (uTwoSided > 0.5 && dot(n, v) < 0.0) n = -n;
        vec3 l = normalize(uLightDir);
        float ndl = dot(n, l);
        // Wrapped diffuse keeps the shadow side from going flat black.
        float diffuse = max(ndl, 0.0) * 0.8 + max(ndl * 0.5 + 0.5, 0.0) * 0.2;
        // Sky from above, a darker bounce from below.
        vec3 ambient = uAmbient * mix(0.6, 1.15, n.y * 0.5 + 0.5);
        // Soft occlusion: the lower part of a body is darker, so stacked tiles separate.
        float occlusion = mix(0.6, 1.0, smoothstep(0.0, 0.9, vHeight));
        vec3 h = normalize(l + v);
        float specular = pow(max(dot(n, h), 0.0), 48.0) * 0.28 * step(0.0, ndl);
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.22;
        rgb = base.rgb * (ambient * occlusion + uLightColor * diffuse * mix(0.8, 1.0, occlusion))
            + uLightColor * specular + (uAmbient + 0.15) * rim * occlusion;
    }
    rgb += base.rgb * vNormalGlow.w;
    if (uFogDensity > 0.0) {
        float f = exp(-pow(uFogDensity * dist, 2.0));
        rgb = mix(uFogColor, rgb, clamp(f, 0.0, 1.0));
    }
    fragColor = vec4(rgb, base.a);
}
)";

// The same light for tiles that span few pixels, worked out at the corners: across such a
// tile the view direction and the fog barely change, and its one-step bevel is flat between
// corners, so the corners' light is the pixels' light. Only the height occlusion (a curve up
// the side of the tile) and the picture stay per pixel. Folded so the fragment stage is one
// picture read and two multiply-adds:
//   rgb = picture × (vScale.rgb × occlusion + vOffset.rgb) + vAdd + (ambient + 0.15) × rim × occlusion
// with the instance colour, emission and fog already inside vScale, vOffset and vAdd.
const char* kMeshLitVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uBoundsMin;
uniform vec3 uBoundsMax;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uTwoSided;
out vec4 vUVLayerHeight;  // uv, array layer (< 0 none), height in the body
out vec4 vScale;          // light that the occlusion scales, alpha
out vec4 vOffset;         // light that it does not, rim × fog
out vec3 vAdd;            // specular and fog colour
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vec3 extent = max(uBoundsMax - uBoundsMin, vec3(1e-6));
    float height = clamp((aPos.y - uBoundsMin.y) / extent.y, 0.0, 1.0);
    vUVLayerHeight = vec4(aUV, iParams.x, height);
    vec3 toCam = uCamPos - w.xyz;
    float dist = length(toCam);
    vec3 v = toCam / max(dist, 1e-5);
    float f = 1.0;
    if (uFogDensity > 0.0) f = clamp(exp(-pow(uFogDensity * dist, 2.0)), 0.0, 1.0);
    vec3 scale = vec3(0.0), offset = vec3(1.0), add = vec3(0.0);
    float rim = 0.0;
    if (iParams.z < 0.5) {
        vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-12))));
        if (uTwoSided > 0.5 && dot(n, v) < 0.0) n = -n;
        vec3 l = normalize(uLightDir);
        float ndl = dot(n, l);
        float diffuse = max(ndl, 0.0) * 0.8 + max(ndl * 0.5 + 0.5, 0.0) * 0.2;
        vec3 ambient = uAmbient * mix(0.6, 1.15, n.y * 0.5 + 0.5);
        vec3 h = normalize(l + v);
        float specular = pow(max(dot(n, h), 0.0), 48.0) * 0.28 * step(0.0, ndl);
        rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.22;
        vec3 d = uLightColor * diffuse;
        scale = ambient + 0.2 * d;
        offset = 0.8 * d;
        add = uLightColor * specular;
    }
    offset += vec3(iParams.y);
    vScale = vec4(iColor.rgb * scale * f, iColor.a);
    vOffset = vec4(iColor.rgb * offset * f, rim * f);
    vAdd = add * f + uFogColor * (1.0 - f);
    gl_Position = uViewProj * w;
}
)";

const char* kMeshLitFragment = R"(
precision highp float;
precision mediump sampler2DArray;
uniform sampler2DArray uTex;
uniform vec3 uAmbient;
in vec4 vUVLayerHeight;
in vec4 vScale;
in vec4 vOffset;
in vec3 vAdd;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 picture = vec4(1.0);
    float layer = floor(vUVLayerHeight.z + 0.5);
    if (layer >= 0.0) picture = texture(uTex, vec3(vUVLayerHeight.xy, layer));
    float occlusion = mix(0.6, 1.0, smoothstep(0.0, 0.9, vUVLayerHeight.w));
    vec3 rgb = picture.rgb * (vScale.rgb * occlusion + vOffset.rgb) + vAdd + (uAmbient + 0.15) * (vOffset.w * occlusion);
    fragColor = vec4(rgb, vScale.a * picture.a);
}
)";

const char* kParticleVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kParticleFragment = R"(
precision highp float;
precision mediump sampler2D;
uniform sampler2D uTex;
uniform float uTextured;
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uTextured > 0.5) {
        c *= texture(uTex, vUV);
    } else {
        // Without a picture a particle is a soft round dot.
        float r = length(vUV * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.55, 1.0, r);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// The gradient as horizontal bands, its colour worked out at each band's edges and carried
// straight across: with bands 16 pixels high a straight line is within a tenth of a colour
// step of the curve. A software rasteriser then fills the screen as a plain opaque shape,
// with no per-pixel curve and no depth test; and as the bands' edges fall on the edges of
// its 16-pixel blocks (counted from the top, where its tiles start), no block straddles two
// bands (64 bands of equal height cost a fifth more).
const char* kBackdropVertex = R"(
precision highp float;
uniform vec4 uTop;
uniform vec4 uBottom;
uniform vec2 uBands;  // the viewport's height in pixels, a band's height in pixels
out vec4 vColor;
void main() {
    // A triangle strip: vertex 2k and 2k + 1 are the left and right ends of edge k, from the top.
    float fromTop = min(float(gl_VertexID >> 1) * uBands.y, uBands.x);
    float t = 1.0 - fromTop / uBands.x;
    float x = float(gl_VertexID & 1);
    vColor = mix(uBottom, uTop, smoothstep(0.0, 1.0, t));
    gl_Position = vec4(x * 2.0 - 1.0, t * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* kBackdropFragment = R"(
precision highp float;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

const char* kUiVertex = R"(
precision highp float;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
void main() {
    vUV = aUV;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The UI's pictures, its plain colours and its text, each in a program of its own: a software
// rasteriser runs both sides of a branch on a quad's kind, and so read both textures for
// every pixel of the UI, and a plain colour needs no texture read at all.
// vShape: x, y half size in pixels, z corner radius, w kind (0 picture, 1 text, 2 colour).
const char* kUiFragment = R"(
precision highp float;
precision mediump sampler2D;
uniform sampler2D uImage;
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uImage, vUV);
    if (vShape.z > 0.0) {
        vec2 q = abs(vLocal) - (vShape.xy - vec2(vShape.z));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

const char* kUiColourFragment = R"(
precision highp float;
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (vShape.z > 0.0) {
        vec2 q = abs(vLocal) - (vShape.xy - vec2(vShape.z));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
        // A ring (negative picture coordinates give its width): only the band by the edge.
        if (vUV.x < 0.0) c.a *= clamp(0.5 + d - vUV.x, 0.0, 1.0);
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

const char* kUiTextFragment = R"(
precision highp float;
precision mediump sampler2D;
uniform sampler2D uGlyphs;
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor;
    c.a *= texture(uGlyphs, vUV).r;
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

}  // namespace platform::shaders
