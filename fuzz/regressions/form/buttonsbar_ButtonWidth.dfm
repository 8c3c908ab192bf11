object Form1: TForm
  object Control1: TQXCTButtonsBar
    ButtonWidth = 2147483647
  end
end
