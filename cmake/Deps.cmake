# Every third-party library, found the way Debian 12 ships it.
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)
find_package(PkgConfig REQUIRED)

# Bullet's CMake config file is broken on Debian; pkg-config is reliable.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(kv_deps_bullet INTERFACE)
target_link_libraries(kv_deps_bullet INTERFACE PkgConfig::BULLET)

# Recast/Detour ship neither a config file nor a .pc.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(kv_deps_recast INTERFACE)
target_include_directories(kv_deps_recast INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(kv_deps_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# Dear ImGui is a static library that already holds the SDL2 and OpenGL3 backends;
# it must come before SDL2 on the link line.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
add_library(kv_deps_imgui INTERFACE)
target_link_libraries(kv_deps_imgui INTERFACE PkgConfig::IMGUI SDL2::SDL2 ${CMAKE_DL_LIBS})

# stb: the implementations live in libstb.so already.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_library(kv_deps_stb INTERFACE)
target_link_libraries(kv_deps_stb INTERFACE PkgConfig::STB)

if(KV_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(KV_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
