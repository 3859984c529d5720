#pragma once

#include <opencv2/core.hpp>

// An all-255 mask of the picture's size warped by an affine back map
// without rotation or shear (a scan's), as warpAffine warps it with nearest
// neighbours and a constant border of 0: each column's source column then
// depends on the column alone and each row's on the row, so the mask is 255
// on the box of columns and rows whose source lies in the picture, found
// with the warp's own fixed-point steps. False for other maps.
bool warpMaskByAxes(const cv::Matx23d &back, cv::Size picture, cv::Size size, cv::OutputArray maskWarped);
