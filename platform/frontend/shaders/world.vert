// Light and fog are worked out per vertex: the faces are flat-coloured and low-poly, so per pixel they
// would look the same, and a software rasteriser then only interpolates one colour.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;  // 2 to 5
layout(location = 6) in mat3 aNormalMatrix;  // 6 to 8
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aUnlit;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uBend;    // x, y: bend per square metre; z: pivot z; w: 1 when bending
uniform vec3 uShadow;  // the light direction
uniform float uShadowPlane;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end; end <= start: no fog
uniform float uShadowAlpha;
uniform vec3 uShadowColor;
uniform vec2 uShadowFade;  // view depth where shadows start fading and where they are gone
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
#if SHADOW_PASS
    // Slide the vertex along the light onto the ground, just above it.
    world.xyz -= uShadow.xyz * ((world.y - uShadowPlane) / uShadow.y);
    world.y = uShadowPlane + 0.02;
#endif
    float d = world.z - uBend.z;
    world.xy += uBend.xy * (d * d * uBend.w);
    vec4 viewPosition = uView * world;
    float depth = viewPosition.z;
    float fog = uFog.y > uFog.x ? clamp((depth - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
#if SHADOW_PASS
    float fade = uShadowFade.y > uShadowFade.x
                     ? clamp((uShadowFade.y - depth) / (uShadowFade.y - uShadowFade.x), 0.0, 1.0)
                     : 1.0;
    // Multiplied into the ground: the ground keeps its own colour, lit by what the sun leaves.
    vColor = vec4(mix(vec3(1.0), uShadowColor, uShadowAlpha * min(1.0 - fog, fade)), 1.0);
#else
    vec3 normal = normalize(aNormalMatrix * aNormal);
    float lambert = max(dot(normal, -uLightDirection), 0.0);
    vec3 lit = aUnlit > 0.5 ? aColor.rgb : aColor.rgb * (uAmbient + uLightColor * lambert);
    vColor = vec4(mix(lit, uFogColor, fog), aColor.a);
#endif
    gl_Position = uProjection * viewPosition;
}
