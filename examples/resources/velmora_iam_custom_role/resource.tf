resource "velmora_iam_custom_role" "example" {
  name       = "volume-operator"
  scope_type = "project"
  statements = [
    {
      effect    = "permit"
      actions   = ["storage:AttachVolume", "storage:DetachVolume"]
      resources = { kind = "scope" }
    },
  ]
}
