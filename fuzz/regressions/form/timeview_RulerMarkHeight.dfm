object Form1: TForm
  object Control1: TQXTimeView
    RulerMarkHeight = 2147483647
  end
end
