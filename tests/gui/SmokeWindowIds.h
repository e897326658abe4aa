#pragma once

// Control ids of the driver's smoke window, shared by the window and its test.
inline constexpr int kSmokeEditId = 1000;
inline constexpr int kSmokeHelloId = 1001;
