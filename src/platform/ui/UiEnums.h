#pragma once

#include "platform/data/EnumEntries.h"

#include <span>

namespace rk::ui {

/// Where text sits in its rectangle: vertically Upper/Middle/Lower, horizontally Left/Center/Right.
enum class TextAlignment : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
inline constexpr EnumEntry<TextAlignment> kTextAlignmentNames[] = {
    {"UpperLeft", TextAlignment::UpperLeft},   {"UpperCenter", TextAlignment::UpperCenter},   {"UpperRight", TextAlignment::UpperRight},
    {"MiddleLeft", TextAlignment::MiddleLeft}, {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
    {"LowerLeft", TextAlignment::LowerLeft},   {"LowerCenter", TextAlignment::LowerCenter},   {"LowerRight", TextAlignment::LowerRight}};
constexpr std::span<const EnumEntry<TextAlignment>> EnumEntries(TextAlignment) { return kTextAlignmentNames; }

/// How an image covers its rectangle: Simple stretches the sprite over it; Sliced keeps the
/// sprite's borders at their size and stretches the middle; Filled shows the part of the
/// sprite given by the fill amount.
enum class ImageType : int { Simple = 0, Sliced = 1, Filled = 2 };
inline constexpr EnumEntry<ImageType> kImageTypeNames[] = {
    {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}};
constexpr std::span<const EnumEntry<ImageType>> EnumEntries(ImageType) { return kImageTypeNames; }

/// How a filled image grows with its fill amount: Horizontal from its fill origin's side
/// (0 left, 1 right), Vertical from its origin's side (0 bottom, 1 top), Radial360 around its
/// centre starting at its origin (0 bottom, 1 right, 2 top, 3 left), clockwise or not.
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 2 };
inline constexpr EnumEntry<FillMethod> kFillMethodNames[] = {
    {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}};
constexpr std::span<const EnumEntry<FillMethod>> EnumEntries(FillMethod) { return kFillMethodNames; }

} // namespace rk::ui
