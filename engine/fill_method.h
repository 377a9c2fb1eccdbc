#pragma once

namespace engine {

// How much of an image shows: None all of it; Horizontal a strip from the fill origin;
// Radial360 a sweep about the centre from the fill origin, clockwise or not.
enum class FillMethod { None, Horizontal, Radial360 };

// Fill origins, stored as an int as each method reads its own.
enum class OriginHorizontal { Left, Right };
enum class Origin360 { Bottom, Right, Top, Left };

}  // namespace engine
