#ifndef EPOCHRA_FRAMES_FIXED_ORDER_PRODUCT_HPP
#define EPOCHRA_FRAMES_FIXED_ORDER_PRODUCT_HPP

// The product of two 3 x 3 matrices with every entry summed in one written
// order, so that it rounds the same on every processor.
//
// Eigen's own product leaves the order to its vector back end: with SSE2 it
// takes rows 0 and 1 of a column as one packet and row 2 alone, while on NEON
// it multiplies and adds with a fused multiply-add (vfmaq_f64) that no
// compiler flag can split, and the sums move by up to one unit in their last
// place.  The order here is the one SSE2 builds have always given (a bit for
// bit comparison over random matrices found no entry that differs):
//
//   rows 0 and 1:  (a(i,0) b(0,j) + a(i,1) b(1,j)) + a(i,2) b(2,j)
//   row 2:          a(2,0) b(0,j) + (a(2,1) b(1,j) + a(2,2) b(2,j))
//
// Every product is rounded before it is added (the core is compiled without
// contraction), so the result is the same with or without FMA units.

#include <Eigen/Core>

namespace epochra {

inline Eigen::Matrix3d fixed_order_product(const Eigen::Matrix3d& a, const Eigen::Matrix3d& b) {
    Eigen::Matrix3d m;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 2; ++i) {
            const double p0 = a(i, 0) * b(0, j);
            const double p1 = a(i, 1) * b(1, j);
            const double p2 = a(i, 2) * b(2, j);
            m(i, j) = (p0 + p1) + p2;
        }
        const double p0 = a(2, 0) * b(0, j);
        const double p1 = a(2, 1) * b(1, j);
        const double p2 = a(2, 2) * b(2, j);
        m(2, j) = p0 + (p1 + p2);
    }
    return m;
}

}  // namespace epochra

#endif  // EPOCHRA_FRAMES_FIXED_ORDER_PRODUCT_HPP
