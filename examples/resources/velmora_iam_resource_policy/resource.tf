resource "velmora_iam_resource_policy" "example" {
  resource_arn = "vrn:velmora:compute:p-web:instance/i-0123abcd"
  statements = [
    {
      effect     = "permit"
      actions    = ["compute:StartInstance"]
      principals = { kind = "any" }
    },
  ]
}
