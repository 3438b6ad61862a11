// The six exported functions.
#include "bevel.h"
#include "boundary/bitmap_header.h"
#include "boundary/context.h"
#include "boundary/cpu_features.h"
#include "boundary/failure.h"
#include "boundary/float_environment.h"

using namespace bevel;

namespace {

// Shared body of both fills. The binding is checked before the points, so null points on an
// unbound library report NOT_SET_UP, not NULL_POINTER.
int32_t fill(FacetShape shape, const BevelFixed16* points, double nx, double ny) {
    const FloatEnvironmentScope floatEnvironment;
    BevelContext& ctx = context();
    if (ctx.target.pixels == nullptr) return failWith(ctx, BEVEL_ERR_NOT_SET_UP);
    if (points == nullptr) return failWith(ctx, BEVEL_ERR_NULL_POINTER);
    return finish(ctx,
                  fillFacet(ctx.target, ctx.style, ctx.light, shape, points, nx, ny, ctx.fill));
}

}  // namespace

extern "C" {

BEVEL_API int32_t BEVEL_CDECL BevelGetVersion(void) { return BEVEL_VERSION; }

BEVEL_API int32_t BEVEL_CDECL BevelSetTarget(const BevelBitmapInfoHeader* header, void* pixels,
                                             int32_t style, float azimuthDegrees,
                                             float tiltDegrees) {
    const FloatEnvironmentScope floatEnvironment;
    BevelContext& ctx = context();
    // Every check comes before the first store: a failure changes nothing.
    if (pixels == nullptr) return failWith(ctx, BEVEL_ERR_NULL_POINTER);
    if (header == nullptr) return failWith(ctx, BEVEL_ERR_NULL_POINTER);
    const BitmapHeaderFields fields = readBitmapHeader(header);
    if (!isAcceptableBitmap(fields)) return failWith(ctx, BEVEL_ERR_BAD_BITMAP);

    // The casts to signed lose nothing, as the check above caps the sizes at 16384 and 65536.
    ctx.target =
        makeTargetBinding(static_cast<uint8_t*>(pixels), static_cast<int32_t>(fields.width),
                          static_cast<int32_t>(fields.height));
    // The processor is asked once; later set-ups reuse the stored answer.
    if (!ctx.processor.probed) ctx.processor = ProcessorFeatures{true, processorHasAvx2()};
    ctx.fill.loops = spanLoopsFor(ctx.processor.avx2);
    // The style must be stored first, because the light set-up reads it.
    ctx.style = selectStyle(normalizeStyle(style));
    setUpLight(ctx.style, azimuthDegrees, tiltDegrees, ctx.light);
    forgetProfileTable(ctx.fill.profileTable);
    return kSuccess;
}

BEVEL_API int32_t BEVEL_CDECL BevelFillTriangle(const BevelFixed16* points, double nx, double ny) {
    return fill(FacetShape::Triangle, points, nx, ny);
}

BEVEL_API int32_t BEVEL_CDECL BevelFillQuad(const BevelFixed16* points, double nx, double ny) {
    return fill(FacetShape::Quad, points, nx, ny);
}

// Resets only the code; the target, style and light stay, so fills can go on without a new set-up.
BEVEL_API int32_t BEVEL_CDECL BevelClearError(void) {
    context().lastError = BEVEL_OK;
    return 0;
}

// Reading does not clear the code. Calls that fail return just -1, so the reason has to be fetched
// here before another failure overwrites it.
BEVEL_API int32_t BEVEL_CDECL BevelGetError(void) { return context().lastError; }

}  // extern "C"
