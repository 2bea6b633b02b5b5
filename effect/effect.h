#pragma once
// An effect instance; it carries its own position.

class CEffect {
public:
    void SetPosition(float x, float y, float z) {
        x_ = x;
        y_ = y;
        z_ = z;
    }
    void GetPosition(float* x, float* y, float* z) const {
        *x = x_;
        *y = y_;
        *z = z_;
    }

private:
    float x_ = 0;
    float y_ = 0;
    float z_ = 0;
};
