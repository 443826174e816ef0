resource "velmora_user" "barbara" {
  email        = "barbara@example.com"
  display_name = "Barbara Liskov"
}

resource "velmora_iam_custom_policy" "readers" {
  name       = "compute-readers"
  scope_type = "project"
  scope_id   = "p-web"
  statements = [
    {
      effect    = "permit"
      actions   = ["compute:DescribeInstances"]
      resources = { kind = "scope" }
    },
  ]
}

resource "velmora_iam_policy_attachment" "example" {
  policy_id   = velmora_iam_custom_policy.readers.id
  target_kind = "user"
  target_ref  = velmora_user.barbara.id
}
