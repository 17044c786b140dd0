#include <gtest/gtest.h>

#include <dlfcn.h>

// Each built module carries the routine library, whose static initialiser creates its table
// locks at load and whose exit handlers delete them at unload: loading and unloading the module
// over and over must neither crash nor leave it unusable.
namespace
{
void loadAndUnload (const char* path, const char* entryPoint, int cycles)
{
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        void* module = dlopen (path, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (module, nullptr) << dlerror();
        EXPECT_NE (dlsym (module, entryPoint), nullptr) << "cycle " << cycle;
        ASSERT_EQ (dlclose (module), 0) << "cycle " << cycle;
    }
}
} // namespace

TEST (ModuleLoadUnload, Vst3ModuleLoadsAndUnloadsRepeatedly) { loadAndUnload (VELOXEN_VST3_BINARY, "GetPluginFactory", 50); }

TEST (ModuleLoadUnload, Vst2ModuleLoadsAndUnloadsRepeatedly) { loadAndUnload (VELOXEN_VST2_MODULE, "VSTPluginMain", 50); }
