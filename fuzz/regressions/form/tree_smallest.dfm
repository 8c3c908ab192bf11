object Form1: TForm
  object Control1: TQXTreeView
    NodeWidth = -32767
    NodeHeight = -32767
    HorzSpacing = -32767
    VertSpacing = -32767
    ButtonSize = -32767
  end
end
