object Form1: TForm
  object Control1: TQXTimeView
    RulerMarkHeight = 32767
    CaptionHeight = 32767
    RulerWidth = 32767
    DaysGapWidth = 32767
  end
end
