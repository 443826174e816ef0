resource "velmora_iam_custom_policy" "example" {
  name       = "instance-operators"
  scope_type = "project"
  scope_id   = "p-web"
  statements = [
    {
      effect    = "permit"
      actions   = ["compute:StartInstance", "compute:StopInstance"]
      resources = { kind = "scope" }
    },
  ]
}
