// Every shape is a distance field: 0.5 is the edge; one screen pixel of ramp keeps edges smooth.
in vec2 vUv;
in vec4 vColor;
in float vEdge;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d), 0.001);
    float coverage = clamp((d - vEdge) / w + 0.5, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
