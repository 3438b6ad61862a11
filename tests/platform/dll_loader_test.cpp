// bevel.dll as a host loads it: LoadLibrary, the six functions found by
// ordinal only, called through cdecl prototypes with the arguments in their
// stack slots (a float in one 32-bit slot, a double in one 64-bit slot).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using GetVersionFn = int32_t(__cdecl*)();
using SetTargetFn = int32_t(__cdecl*)(const BITMAPINFOHEADER*, void*, int32_t, float, float);
using FillFn = int32_t(__cdecl*)(const int32_t*, double, double);
using ClearErrorFn = int32_t(__cdecl*)();
using GetErrorFn = int32_t(__cdecl*)();

constexpr int32_t kPixel = 65536;

template <typename Fn>
Fn byOrdinal(HMODULE dll, WORD ordinal) {
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(dll, MAKEINTRESOURCEA(ordinal))));
}

// The DLL, loaded afresh for each test, so that each starts unbound.
class LoadedDll : public ::testing::Test {
  protected:
    void SetUp() override {
        dll_ = LoadLibraryA("bevel.dll");
        ASSERT_NE(dll_, nullptr) << "LoadLibrary failed: " << GetLastError();
        getVersion = byOrdinal<GetVersionFn>(dll_, 1);
        setTarget = byOrdinal<SetTargetFn>(dll_, 2);
        fillTriangle = byOrdinal<FillFn>(dll_, 3);
        fillQuad = byOrdinal<FillFn>(dll_, 4);
        clearError = byOrdinal<ClearErrorFn>(dll_, 5);
        getError = byOrdinal<GetErrorFn>(dll_, 6);
        ASSERT_TRUE(getVersion && setTarget && fillTriangle && fillQuad && clearError && getError);
    }

    void TearDown() override {
        if (dll_ != nullptr) {
            EXPECT_TRUE(FreeLibrary(dll_));
        }
    }

    HMODULE dll_ = nullptr;
    GetVersionFn getVersion = nullptr;
    SetTargetFn setTarget = nullptr;
    FillFn fillTriangle = nullptr;
    FillFn fillQuad = nullptr;
    ClearErrorFn clearError = nullptr;
    GetErrorFn getError = nullptr;
};

// A 16 x 16 target whose position words accept any facet.
struct Bitmap {
    Bitmap() : pixels(16 * 16 * 4, 0xFF) {
        std::memset(&header, 0, sizeof header);
        header.biSize = sizeof header;
        header.biWidth = 16;
        header.biHeight = 16;
        header.biPlanes = 1;
        header.biBitCount = 32;
    }
    uint8_t intensity(int x, int y) const { return pixels[(y * 16 + x) * 4 + 3]; }
    uint16_t word(int x, int y) const {
        return static_cast<uint16_t>(pixels[(y * 16 + x) * 4] | pixels[(y * 16 + x) * 4 + 1] << 8);
    }

    BITMAPINFOHEADER header;
    std::vector<uint8_t> pixels;
};

// A 12 x 12 square from (2, 2), its outer line the left side.
const int32_t kSquare[8] = {2 * kPixel,  2 * kPixel,  2 * kPixel,  14 * kPixel,
                            14 * kPixel, 14 * kPixel, 14 * kPixel, 2 * kPixel};

TEST(DllExports, NoFunctionIsFoundByName) {
    HMODULE dll = LoadLibraryA("bevel.dll");
    ASSERT_NE(dll, nullptr);
    const char* kNames[] = {"BevelGetVersion",  "BevelSetTarget",  "BevelFillTriangle",
                            "BevelFillQuad",    "BevelClearError", "BevelGetError",
                            "_BevelGetVersion", "DllMain",         "DllMain@12"};
    for (const char* name : kNames) EXPECT_EQ(GetProcAddress(dll, name), nullptr) << name;
    // Ordinals 1 to 6 and no others.
    EXPECT_EQ(GetProcAddress(dll, MAKEINTRESOURCEA(7)), nullptr);
    for (WORD ordinal = 1; ordinal <= 6; ++ordinal)
        EXPECT_NE(GetProcAddress(dll, MAKEINTRESOURCEA(ordinal)), nullptr) << ordinal;
    EXPECT_TRUE(FreeLibrary(dll));
}

TEST_F(LoadedDll, OrdinalsFollowTheInterfaceTable) {
    EXPECT_EQ(getVersion(), 0x10000);
    // A fresh load is unbound: a fill fails with 12 (not set up).
    EXPECT_EQ(fillQuad(kSquare, 1.0, 0.0), -1);
    EXPECT_EQ(getError(), 12);
    EXPECT_EQ(clearError(), 0);
    EXPECT_EQ(getError(), 0);
    EXPECT_EQ(fillTriangle(kSquare, 1.0, 0.0), -1);
    EXPECT_EQ(getError(), 12);
    clearError();

    Bitmap bitmap;
    EXPECT_EQ(setTarget(&bitmap.header, nullptr, 0, 0.0f, 0.0f), -1);
    EXPECT_EQ(getError(), 6);
    clearError();
    bitmap.header.biBitCount = 24;
    EXPECT_EQ(setTarget(&bitmap.header, bitmap.pixels.data(), 0, 0.0f, 0.0f), -1);
    EXPECT_EQ(getError(), 1);
}

// The worked lights: a = 135, e = 30 and n = (0.6, -0.8) give the forward
// plane intensity 224 and the reverse 87; a = 180, e = 45 and n = (1, 0) give
// 255.  A float or double read from the wrong slot would give other values.
TEST_F(LoadedDll, FloatAndDoubleArgumentsArriveInTheirSlots) {
    Bitmap bitmap;
    ASSERT_EQ(setTarget(&bitmap.header, bitmap.pixels.data(), 0, 135.0f, 30.0f), 0);
    ASSERT_EQ(fillQuad(kSquare, 0.6, -0.8), 0);
    EXPECT_EQ(bitmap.intensity(8, 8), 224);
    EXPECT_EQ(bitmap.word(8, 8), 554);  // 6.5 of 12 pixels across the band

    Bitmap bands;  // style 8: reverse half, forward half
    ASSERT_EQ(setTarget(&bands.header, bands.pixels.data(), 8, 135.0f, 30.0f), 0);
    ASSERT_EQ(fillQuad(kSquare, 0.6, -0.8), 0);
    EXPECT_EQ(bands.intensity(4, 8), 87);
    EXPECT_EQ(bands.intensity(12, 8), 224);

    Bitmap triangle;
    ASSERT_EQ(setTarget(&triangle.header, triangle.pixels.data(), 0, 180.0f, 45.0f), 0);
    const int32_t points[6] = {2 * kPixel, 8 * kPixel,  14 * kPixel,
                               2 * kPixel, 14 * kPixel, 14 * kPixel};
    ASSERT_EQ(fillTriangle(points, 1.0, 0.0), 0);
    EXPECT_EQ(triangle.intensity(10, 8), 255);
    EXPECT_EQ(getError(), 0);
}

// Caller-popped arguments: each function returns with the stack pointer where
// the caller left it, its five argument words still on the stack.  The call
// is made by hand so that the compiler cannot hide a callee that pops.
struct RawCall {
    int32_t result;
    uint32_t poppedBytes;
};

RawCall callWithFiveStackWords(const void* fn, const uint32_t (&words)[5]) {
    uint32_t result, popped;
    const uint32_t* w = words;  // in ecx, which the callee may change
    __asm__ __volatile__(
        "movl %%esp, %%esi\n\t"
        "pushl 16(%[w])\n\t"
        "pushl 12(%[w])\n\t"
        "pushl 8(%[w])\n\t"
        "pushl 4(%[w])\n\t"
        "pushl (%[w])\n\t"
        "movl %%esp, %%edi\n\t"
        "call *%[fn]\n\t"
        "movl %%esp, %%edx\n\t"
        "subl %%edi, %%edx\n\t"
        "movl %%esi, %%esp\n\t"
        : "=a"(result), "=d"(popped), [w] "+c"(w)
        : [fn] "b"(fn)
        : "esi", "edi", "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6",
          "xmm7");
    return {static_cast<int32_t>(result), popped};
}

uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

void doubleWords(double d, uint32_t& low, uint32_t& high) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    low = static_cast<uint32_t>(u);
    high = static_cast<uint32_t>(u >> 32);
}

TEST_F(LoadedDll, TheCallerPopsTheArguments) {
    Bitmap bitmap;
    // BevelSetTarget(header, pixels, 8, 135.0f, 30.0f): one slot each.
    const uint32_t setUpWords[5] = {
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&bitmap.header)),
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bitmap.pixels.data())), 8,
        floatBits(135.0f), floatBits(30.0f)};
    const RawCall setUp =
        callWithFiveStackWords(reinterpret_cast<const void*>(setTarget), setUpWords);
    EXPECT_EQ(setUp.result, 0);
    EXPECT_EQ(setUp.poppedBytes, 0u);

    // BevelFillQuad(points, 0.6, -0.8): a pointer and two 64-bit slots.
    uint32_t fillWords[5] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(kSquare))};
    doubleWords(0.6, fillWords[1], fillWords[2]);
    doubleWords(-0.8, fillWords[3], fillWords[4]);
    const RawCall fill = callWithFiveStackWords(reinterpret_cast<const void*>(fillQuad), fillWords);
    EXPECT_EQ(fill.result, 0);
    EXPECT_EQ(fill.poppedBytes, 0u);
    EXPECT_EQ(bitmap.intensity(4, 8), 87);
    EXPECT_EQ(bitmap.intensity(12, 8), 224);

    const RawCall triangle =
        callWithFiveStackWords(reinterpret_cast<const void*>(fillTriangle), fillWords);
    EXPECT_EQ(triangle.result, 0);
    EXPECT_EQ(triangle.poppedBytes, 0u);

    const uint32_t none[5] = {};
    EXPECT_EQ(callWithFiveStackWords(reinterpret_cast<const void*>(getVersion), none).result,
              0x10000);
    for (const void* fn :
         {reinterpret_cast<const void*>(getVersion), reinterpret_cast<const void*>(clearError),
          reinterpret_cast<const void*>(getError)}) {
        EXPECT_EQ(callWithFiveStackWords(fn, none).poppedBytes, 0u);
    }
}

DWORD WINAPI threadReturningSeven(LPVOID) { return 7; }

// The entry point answers every notification with TRUE and changes nothing:
// called by hand with each reason, the bound target and the sticky error
// stay as they were.
TEST_F(LoadedDll, EntryPointReturnsTrueForEveryNotification) {
    const auto* base = reinterpret_cast<const uint8_t*>(dll_);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    ASSERT_NE(nt->OptionalHeader.AddressOfEntryPoint, 0u);
    using EntryFn = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
    const auto entry = reinterpret_cast<EntryFn>(
        reinterpret_cast<uintptr_t>(base + nt->OptionalHeader.AddressOfEntryPoint));

    Bitmap bitmap;
    ASSERT_EQ(setTarget(&bitmap.header, bitmap.pixels.data(), 0, 0.0f, 0.0f), 0);
    EXPECT_EQ(setTarget(nullptr, bitmap.pixels.data(), 0, 0.0f, 0.0f), -1);  // error 6
    const DWORD kReasons[] = {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH,
                              DLL_PROCESS_DETACH, 0x7F};
    for (DWORD reason : kReasons) {
        EXPECT_EQ(entry(dll_, reason, nullptr), TRUE) << reason;
        EXPECT_EQ(entry(dll_, reason, reinterpret_cast<LPVOID>(1)), TRUE) << reason;
    }
    EXPECT_EQ(getError(), 6);
    ASSERT_EQ(fillQuad(kSquare, 1.0, 0.0), 0);
    EXPECT_EQ(bitmap.intensity(8, 8), 162);  // light from above, still bound

    // Thread notifications from a real thread while the DLL is loaded.
    HANDLE thread = CreateThread(nullptr, 0, threadReturningSeven, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    CloseHandle(thread);
}

}  // namespace
