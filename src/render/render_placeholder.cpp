// The rendering layer starts here.
