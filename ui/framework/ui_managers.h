#pragma once
// The client's three UI managers: parts, layout and animation. Each is
// created once at start-up (a creator does nothing when its manager exists)
// and destroyed at shutdown.

class UIPartsManagerForCli {
public:
    static void Create();
    static void Destroy();
    static UIPartsManagerForCli* GetInstance();
};

class UILayoutManagerForCli {
public:
    static void Create();
    static void Destroy();
    static UILayoutManagerForCli* GetInstance();
};

class UIAnimationManagerForCli {
public:
    static void Create();
    static void Destroy();
    static UIAnimationManagerForCli* GetInstance();
    // Advances every running UI animation by the elapsed seconds.
    void Update(float seconds);
    // Seconds of animation time run so far.
    double GetTime() const { return time_; }

private:
    double time_ = 0;
};

