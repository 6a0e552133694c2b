// The three resource profiles: chosen from the surface size, each with its design resolution and its
// ordered list of resource directories.
#pragma once

#include <string>
#include <vector>

struct ResourceProfile {
    std::string name; // "iPad", "iPhone5" or "iPhoneHD"
    float designWidth = 0;
    float designHeight = 0;
    /// The profile's directories followed by the shared ones, in lookup order.
    std::vector<std::string> directories;

    /// Height 768 or more: "iPad"; below, wider than 960: "iPhone5"; else "iPhoneHD".
    static ResourceProfile choose(float frameWidth, float frameHeight);
    /// The directories every profile searches after its own.
    static const std::vector<std::string>& sharedDirectories();
};
